// The title scene: play, the parent buttons behind a one-second hold, the language flag, and the
// game's music (the jingle on the first visit of a launch, then the looping theme).
#pragma once

#include <memory>

#include "engine/core/node.h"

class MainMenu : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<MainMenu> create();
    std::string typeName() const override { return "MainMenu"; }
};
