// Activity 13, "Paint by position": five copies of one animal in a cross; the voice asks for the
// left, top, right, bottom or middle one.
#pragma once

#include <memory>
#include <string>

#include "game/frame/pick_one.h"

class Game13 : public PickOneActivity {
  public:
    static std::unique_ptr<Game13> create() { return std::make_unique<Game13>(); }
    std::string typeName() const override { return "Game13"; }

    // "left", "top", "right", "bottom" or "middle".
    const std::string& positionWord() const { return positionWord_; }

  protected:
    PickOneContent chooseContent() override;

  private:
    std::string positionWord_;
};
