// Scene transitions. A transition is itself the running scene while it plays: it holds the old
// scene (still running, drawn below) and the new one, and hands the new one to the director when
// it ends.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    std::string typeName() const override { return "TransitionScene"; }
    // The trace names the scene that comes in.
    std::string mainLayerName() const override;
    Scene* incoming() const { return incoming_; }
    Scene* outgoing() const { return outgoing_; }

    void onEnter() override;
    void onExit() override;

  protected:
    explicit TransitionScene(std::unique_ptr<Scene> incoming);
    // The old scene exits and the new one becomes the running scene; this transition is destroyed
    // after the frame.
    void finish();

  private:
    friend class Director;
    // The director hands over the scene that was running, without making it exit.
    void takeOutgoing(std::unique_ptr<Scene> old);
    // Gives up the incoming scene, still running (to the director, or to a transition that cuts
    // this one short).
    std::unique_ptr<Scene> releaseIncoming();
    Scene* incoming_ = nullptr;
    Scene* outgoing_ = nullptr;
};

// The new scene enters at once and slides down from above the window in `seconds` while the old
// one stays put; the old scene exits at the end; no touches are delivered during the slide.
std::unique_ptr<Scene> slideInFromTop(float seconds, std::unique_ptr<Scene> scene);

}  // namespace engine
