// Activity 3, "Connect these baby animals to their parents": three animals shown big (the parents)
// and small (the babies); a line joins each baby to its parent.
#pragma once

#include <memory>

#include "game/frame/connecting.h"

class Game3 : public ConnectingActivity {
  public:
    Game3();
    static std::unique_ptr<Game3> create() { return std::make_unique<Game3>(); }
    std::string typeName() const override { return "Game3"; }
};
