// A particle effect loaded from a definition file in the asset folder "particles/", simulated on
// the CPU from the engine's clock and drawn with the effect's blending.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    ParticleSystem();
    ~ParticleSystem() override;
    // A missing or broken file gives an empty, finished effect and one log line.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistName);
    std::string typeName() const override { return "ParticleSystem"; }

    // When set, the effect removes itself from its parent once it has finished.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isActive() const;  // still emitting or particles alive
    const std::string& fileName() const { return file_; }

    void onEnter() override;
    void draw(Renderer& renderer, const Transform& toWindow, float opacity) override;
    void describe(Fields& fields) const override;

  private:
    void update(float dt);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    bool autoRemove_ = false;
};

}  // namespace engine
