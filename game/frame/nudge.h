// The gentle nudge: a question that has waited 10 s without a touch since it was asked (or since
// the last touch) is asked again, exactly as the speaker button asks it, at most twice. It lives
// in the question container, so it stops with the question: never during the celebration, the
// slide to the next question, the stamp board or the menus. Any touch on the screen restarts the
// 10 s. Voices all start within 2.5 s of a touch or of the question and are short, so after 10 s
// of quiet none is playing.
#pragma once

#include <memory>

#include "engine/core/node.h"

class Activity;

class Nudge : public engine::Node {
  public:
    static constexpr float kWait = 10;
    static constexpr int kMostPerQuestion = 2;

    // Asks `activity` again; it must be a sibling under the same container.
    static std::unique_ptr<Nudge> create(Activity& activity);
    explicit Nudge(Activity& activity) : activity_(activity) {}
    std::string typeName() const override { return "Nudge"; }
    void describe(engine::Fields& fields) const override;

    void onEnter() override;
    // Sees every touch first and lets it through.
    bool onTouchBegan(const engine::Touch&) override;

    int nudges() const { return nudges_; }

  private:
    void restart();
    void askAgain(float dt);

    Activity& activity_;
    int nudges_ = 0;
};
