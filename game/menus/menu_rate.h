// The review prompt, shown on leaving the parent settings until a review was given: yes opens the
// game's store page 1.5 s later and ends the prompt for good; later keeps it armed.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/input/menu.h"

class MenuRate : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<MenuRate> create();
    std::string typeName() const override { return "MenuRate"; }

    void onEnter() override;

    void btnTappedYes(engine::MenuItem* sender);
    void btnTappedLater(engine::MenuItem* sender);
    void delayYes(float dt);

  private:
    void init();

    engine::Size size_;  // the window in the layer's own units
};
