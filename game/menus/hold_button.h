// The parents' buttons that act only after a long hold (clearing the progress record, removing
// every recording): the eraser button with its caption on its face, bottom right, and the count of
// one press held on it.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/input/menu.h"
#include "game/frame/scale_button.h"

class HoldButton {
  public:
    // Adds the button to `inner`, the scene's inner layer, in a menu of its own.
    HoldButton(engine::Node& inner, const std::string& caption, float seconds);

    // Called every frame: true once, when one press has been held for the whole time; letting go
    // starts again, and so does a lift and a new press in the same frame.
    bool held(float dt);
    ScaleButton* button() const { return button_; }

  private:
    ScaleButton* button_ = nullptr;
    float seconds_ = 0;
    engine::HeldPress press_;  // the press being timed
    float held_ = 0;           // its seconds so far; -1 once it has acted
};
