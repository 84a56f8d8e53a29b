// Activity 2, "Paint the number": four digits in a row on a ring (7 8 9 0); the voice asks for one.
#pragma once

#include <array>
#include <memory>

#include "game/frame/pick_one.h"

class Game2 : public PickOneActivity {
  public:
    static std::unique_ptr<Game2> create() { return std::make_unique<Game2>(); }
    std::string typeName() const override { return "Game2"; }

    const std::array<int, 4>& digits() const { return digits_; }
    int targetSlot() const { return targetSlot_; }

  protected:
    PickOneContent chooseContent() override;

  private:
    std::array<int, 4> digits_{};
    int targetSlot_ = 0;
};
