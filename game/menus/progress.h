// The parents' progress page, opened from the parent settings: a tile for every activity played
// (its icon, a bar for the finished questions, up to three stars for the share answered right at
// the first tap, and when it was last played), a bar for each of the last seven days of play,
// the minutes today and this week, and a clear button that acts only after a two-second hold.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "game/frame/scale_button.h"
#include "game/menus/hold_button.h"

class Progress : public engine::Layer {
  public:
    static constexpr float kClearHold = 2;

    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Progress> create();
    std::string typeName() const override { return "Progress"; }

    void onEnter() override;
    void onBackKey() override { back(nullptr); }

    void back(engine::MenuItem* sender);

    ScaleButton* clearButton() const { return clear_->button(); }
    engine::Node* board() const { return board_; }

  private:
    void init();
    // Builds the tiles and the week's bars from the record (again after clearing).
    void showRecord();
    void addTile(engine::Node& board, int activity, engine::Vec2 at, int mostFinished);
    void addLegend(engine::Node& board);
    void addWeek(engine::Node& board);
    void checkHold(float dt);

    engine::Node* inner_ = nullptr;
    engine::Node* board_ = nullptr;
    std::unique_ptr<HoldButton> clear_;
};
