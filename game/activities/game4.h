// Activity 4, "Paint the different one.": three equal animals and one other.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

class Game4 : public PickOneActivity {
  public:
    static std::unique_ptr<Game4> create() { return std::make_unique<Game4>(); }
    std::string typeName() const override { return "Game4"; }

  protected:
    PickOneContent chooseContent() override;
};
