// The first scene after the start: empty, it preloads the maker's jingle and hands over to the
// logo scene a moment later, so the jingle is ready when the logos appear.
#pragma once

#include <memory>

#include "engine/core/node.h"

class PreIntro : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<PreIntro> create();
    std::string typeName() const override { return "PreIntro"; }

    void switchScene(float dt);

  private:
    void init();
};
