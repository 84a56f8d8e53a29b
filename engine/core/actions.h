// Actions change a node over time: linear in time, stepped once a frame after input and before
// timers, removed when finished. Build them with the small factory functions below:
//   node->runAction(sequence(delay(3.6f), show(), delay(0.35f), hide()));
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Node;

class Action {
  public:
    virtual ~Action() = default;
    // Called once before the first step, with the node the action runs on.
    virtual void start(Node* target);
    // Advances by dt microseconds; returns the part of dt it did not use (after finishing), so a
    // sequence hands the rest of a frame to its next action.
    virtual Micros step(Micros dt) = 0;
    virtual bool isDone() const = 0;
    Node* target() const { return target_; }
    // Stopped for good (stopAction, stopAllActions): a sequence stopped by one of its own
    // call-backs runs nothing after it, not even later in the same frame.
    virtual void stop() { stopped_ = true; }

  protected:
    Node* target_ = nullptr;
    bool stopped_ = false;
};

// An action with a duration; update(t) gets the progress 0..1.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(Micros duration) : duration_(duration) {}
    void start(Node* target) override;
    Micros step(Micros dt) override;
    // Done once the final state (progress 1) has been applied.
    bool isDone() const override { return done_; }
    Micros duration() const { return duration_; }

  protected:
    // Applies the state at progress t; t = 1 exactly on the last step. A delay changes nothing.
    virtual void update(float) {}
    Micros duration_;
    Micros elapsed_ = 0;
    bool started_ = false;
    bool done_ = false;
};

using ActionPtr = std::unique_ptr<Action>;
using IntervalPtr = std::unique_ptr<IntervalAction>;

IntervalPtr moveTo(float seconds, Vec2 to);
IntervalPtr moveBy(float seconds, Vec2 by);
IntervalPtr scaleTo(float seconds, float scale);
IntervalPtr scaleTo(float seconds, float sx, float sy);
// Jumps along a parabola-like path (height above the straight line, number of jumps) and lands
// exactly on the target.
IntervalPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
IntervalPtr jumpBy(float seconds, Vec2 by, float height, int jumps);
IntervalPtr rotateTo(float seconds, float degrees);
IntervalPtr fadeTo(float seconds, std::uint8_t opacity);
IntervalPtr delay(float seconds);
IntervalPtr show();
IntervalPtr hide();
IntervalPtr callFunc(std::function<void()> fn);

IntervalPtr sequence(std::vector<IntervalPtr> actions);
IntervalPtr spawn(std::vector<IntervalPtr> actions);
template <class... A>
IntervalPtr sequence(IntervalPtr first, A... rest) {
    std::vector<IntervalPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return sequence(std::move(v));
}
template <class... A>
IntervalPtr spawn(IntervalPtr first, A... rest) {
    std::vector<IntervalPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::move(rest)), ...);
    return spawn(std::move(v));
}
// Repeats the action for ever (never done).
ActionPtr repeatForever(IntervalPtr action);

}  // namespace engine
