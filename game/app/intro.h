// The logo scene: the maker's jingle with its logos and the notice flying in, five seconds long,
// then the main menu.
#pragma once

#include <memory>

#include "engine/core/node.h"

class Intro : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Intro> create();
    std::string typeName() const override { return "Intro"; }

    void switchScene(float dt);

  private:
    void init();
};
