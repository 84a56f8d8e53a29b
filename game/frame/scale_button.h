// The game's button: it grows a little while pressed and shrinks back when let go, and can pulse
// for ever to draw a child's eye (the play button). Back, speaker, menu buttons and flags are all
// ScaleButtons.
#pragma once

#include <memory>
#include <string>

#include "engine/input/menu.h"

class ScaleButton : public engine::MenuItem {
  public:
    ScaleButton(std::unique_ptr<engine::Sprite> normal, std::unique_ptr<engine::Sprite> selected,
                Callback callback);
    static std::unique_ptr<ScaleButton> itemWithSprites(std::unique_ptr<engine::Sprite> normal,
                                                        std::unique_ptr<engine::Sprite> selected,
                                                        Callback callback);
    // Both pictures from the image file `file`; callers pass the same name twice and only the
    // first is used.
    static std::unique_ptr<ScaleButton> itemWithFiles(const std::string& file, const std::string& file2,
                                                      Callback callback);
    std::string typeName() const override { return "ScaleButton"; }

    void onEnter() override;
    void selected() override;
    void unselected() override;

    void startScaleUpDown();
    void startMovement(float dt);
    void scaleUpBut(float dt);
    void scaleDownBut(float dt);

    float baseScale() const { return baseScale_; }
    float topScale() const { return topScale_; }
    bool isPulsing() const { return pulsing_; }

  private:
    bool initialised_ = false;
    float baseScale_ = 1;
    float topScale_ = 1.1f;
    float step_ = 0.02f;
    bool pulsing_ = false;
};
