// The gentle nudge: a question that has waited 10 s without a touch since it was asked (or since
// the last touch) is asked again, exactly as the speaker button asks it, at most twice. It lives
// in the question container, so it stops with the question: never during the celebration, the
// slide to the next question, the stamp board or the menus. Any touch on the screen restarts the
// 10 s. Voices all start within 2.5 s of a touch or of the question and are short, so after 10 s
// of quiet none is playing.
#pragma once

#include <memory>

#include "engine/core/node.h"

class Nudge : public engine::Node {
  public:
    static constexpr float kWait = 10;
    static constexpr int kMostPerQuestion = 2;

    // Asks its container's activity again (it keeps no hold on it: the container is asked each time).
    static std::unique_ptr<Nudge> create();
    std::string typeName() const override { return "Nudge"; }
    void describe(engine::Fields& fields) const override;

    void onEnter() override;
    // Sees every touch first and lets it through.
    bool onTouchBegan(const engine::Touch&) override;

    int nudges() const { return nudges_; }

  private:
    void restart();
    void askAgain(float dt);

    int nudges_ = 0;
};
