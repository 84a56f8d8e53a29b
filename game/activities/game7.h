// Activity 7, "Paint the shape": four shapes in a row on a ring of eleven; the voice names one.
#pragma once

#include <array>
#include <memory>

#include "game/frame/pick_one.h"

class Game7 : public PickOneActivity {
  public:
    static std::unique_ptr<Game7> create() { return std::make_unique<Game7>(); }
    std::string typeName() const override { return "Game7"; }

    const std::array<int, 4>& shapes() const { return shapes_; }
    int targetSlot() const { return targetSlot_; }

  protected:
    PickOneContent chooseContent() override;
    std::string bannerString(const BannerText& banner) override;

  private:
    std::array<int, 4> shapes_{};
    int targetSlot_ = 0;
};
