// Activity 18, "Connect the big letters to the small ones": three letters in a row of the
// alphabet, capitals above and small letters below; a line joins each pair.
#pragma once

#include <memory>

#include "game/frame/connecting.h"

class Game18 : public ConnectingActivity {
  public:
    Game18();
    static std::unique_ptr<Game18> create() { return std::make_unique<Game18>(); }
    std::string typeName() const override { return "Game18"; }
};
