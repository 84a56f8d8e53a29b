// Activity 1, "Paint the letter": four letters in a row of the alphabet; the voice asks for one.
#pragma once

#include <array>
#include <memory>

#include "game/frame/pick_one.h"

class Game1 : public PickOneActivity {
  public:
    static std::unique_ptr<Game1> create() { return std::make_unique<Game1>(); }
    std::string typeName() const override { return "Game1"; }

    const std::array<int, 4>& letters() const { return letters_; }
    int correctIndex() const { return correctIndex_; }

  protected:
    PickOneContent chooseContent() override;
    std::string bannerString(const BannerText& banner) override;

  private:
    std::array<int, 4> letters_{};
    int correctIndex_ = 0;
};
