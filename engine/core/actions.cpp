// The actions: linear in time, exact on their last step (a move or a jump lands on its target to
// the bit), and composites that hand the unused part of a frame on to the next action.
#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

// Keeps a bare pointer and owns nothing. It leaves stopped_ as it is, so an action once stopped
// stays stopped even when started again.
void Action::start(Node* target) { target_ = target; }

// Rewinds the action, so one object can run many times, as RepeatForever needs. Derived classes
// call this first, then read their start values from the node.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    started_ = true;
    done_ = false;
}

Micros IntervalAction::step(Micros dt) {
    // A stopped action hands all of dt back but never becomes done. Sequence and RepeatForever
    // rely on this to go no further.
    if (done_ || stopped_) return dt;
    // Capped at what remains: with 10000 of the duration left and a dt of 16000, 10000 are used
    // and 6000 returned.
    Micros used = std::min(dt, duration_ - elapsed_);
    elapsed_ += used;
    // A duration of 0 is complete on the first step, even with dt 0, so the division below never
    // sees a zero divisor.
    bool last = elapsed_ >= duration_;
    update(last ? 1.0f : static_cast<float>(static_cast<double>(elapsed_) / static_cast<double>(duration_)));
    done_ = last;
    return dt - used;
}

namespace {

// A negative time becomes 0, so such an action finishes in its first step.
Micros durationOf(float s) { return std::max<Micros>(seconds(s), 0); }

class MoveTo : public IntervalAction {
  public:
    MoveTo(Micros d, Vec2 to, bool relative) : IntervalAction(d), to_(to), by_(to), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        if (relative_) to_ = from_ + by_;
    }

  protected:
    void update(float t) override { target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t); }

  private:
    Vec2 from_, to_, by_;
    bool relative_;
};

class ScaleTo : public IntervalAction {
  public:
    ScaleTo(Micros d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }

  protected:
    void update(float t) override {
        target_->setScaleX(t >= 1 ? toX_ : fromX_ + (toX_ - fromX_) * t);
        target_->setScaleY(t >= 1 ? toY_ : fromY_ + (toY_ - fromY_) * t);
    }

  private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Each of the `jumps` hops rises height * 4 * f * (1 - f) above the straight line, f being the
// progress within the hop, so every hop touches the line at its ends and peaks at `height`.
class JumpTo : public IntervalAction {
  public:
    JumpTo(Micros d, Vec2 to, float height, int jumps, bool relative)
        : IntervalAction(d),
          to_(to),
          by_(to),
          height_(height),
          jumps_(std::max(jumps, 1)),
          relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        if (relative_) to_ = from_ + by_;
    }

  protected:
    void update(float t) override {
        if (t >= 1) {
            target_->setPosition(to_);
            return;
        }
        // With 2 jumps, t = 0.25 gives f = 0.5, the peak of the first hop; t = 0.5 gives f = 0,
        // back on the line.
        float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        Vec2 p = from_ + (to_ - from_) * t;
        p.y += height_ * 4 * f * (1 - f);
        target_->setPosition(p);
    }

  private:
    Vec2 from_, to_, by_;
    float height_;
    int jumps_;
    bool relative_;
};

class RotateTo : public IntervalAction {
  public:
    RotateTo(Micros d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->rotation();
    }

  protected:
    void update(float t) override { target_->setRotation(t >= 1 ? to_ : from_ + (to_ - from_) * t); }

  private:
    float from_ = 0, to_;
};

class FadeTo : public IntervalAction {
  public:
    FadeTo(Micros d, std::uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->opacity();
    }

  protected:
    void update(float t) override {
        float o = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
        // Rounds to nearest, halves away from zero: from 255 to 0 at t = 0.5, 127.5 becomes 128.
        target_->setOpacity(t >= 1 ? to_ : static_cast<std::uint8_t>(std::lround(o)));
    }

  private:
    std::uint8_t from_ = 255, to_;
};

class Delay : public IntervalAction {
  public:
    explicit Delay(Micros d) : IntervalAction(d) {}
};

class SetVisible : public IntervalAction {
  public:
    explicit SetVisible(bool visible) : IntervalAction(0), visible_(visible) {}

  protected:
    void update(float) override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

class CallFunc : public IntervalAction {
  public:
    explicit CallFunc(std::function<void()> fn) : IntervalAction(0), fn_(std::move(fn)) {}

  protected:
    void update(float) override {
        // Calling an empty std::function would throw, so an empty one counts as a step that does
        // nothing.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

// What a sequence and a spawn share: their parts, stopped together and copied together.
class Group : public IntervalAction {
  public:
    explicit Group(std::vector<IntervalPtr> actions) : IntervalAction(0), actions_(std::move(actions)) {
        // Null parts are dropped before the derived constructors read durations, so no later loop
        // has to test for them.
        std::erase(actions_, nullptr);
    }
    void stop() override {
        IntervalAction::stop();
        // The parts must be told too, because the groups' own step() does not look at stopped_;
        // each part checks its own flag.
        for (auto& a : actions_) a->stop();
    }

  protected:
    std::vector<IntervalPtr> actions_;
};

class Sequence : public Group {
  public:
    explicit Sequence(std::vector<IntervalPtr> actions) : Group(std::move(actions)) {
        for (auto& a : actions_) duration_ += a->duration();
    }
    void start(Node* target) override {
        IntervalAction::start(target);
        index_ = 0;
        currentStarted_ = false;
    }
    Micros step(Micros dt) override {
        while (index_ < actions_.size()) {
            IntervalAction& a = *actions_[index_];
            if (!currentStarted_) {
                a.start(target_);
                currentStarted_ = true;
            }
            dt = a.step(dt);
            if (!a.isDone()) return 0;
            ++index_;
            currentStarted_ = false;
        }
        done_ = true;
        return dt;
    }

  private:
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public Group {
  public:
    explicit Spawn(std::vector<IntervalPtr> actions) : Group(std::move(actions)) {
        for (auto& a : actions_) duration_ = std::max(duration_, a->duration());
    }
    void start(Node* target) override {
        IntervalAction::start(target);
        for (auto& a : actions_) a->start(target);
    }
    Micros step(Micros dt) override {
        // What is left is what the longest of the still running actions did not use.
        Micros rest = dt;
        bool all = true;
        for (auto& a : actions_) {
            if (a->isDone()) continue;
            rest = std::min(rest, a->step(dt));
            all = all && a->isDone();
        }
        done_ = all;
        return all ? rest : 0;
    }
};

class RepeatForever : public Action {
  public:
    explicit RepeatForever(IntervalPtr action) : action_(std::move(action)) {}
    void start(Node* target) override {
        Action::start(target);
        action_->start(target);
    }
    Micros step(Micros dt) override {
        Micros rest = action_->step(dt);
        while (action_->isDone()) {
            action_->start(target_);
            // An action that takes no time runs once a frame, not for ever within one.
            if (rest == 0 || action_->duration() == 0) break;
            rest = action_->step(rest);
        }
        return 0;
    }
    bool isDone() const override { return false; }
    void stop() override {
        Action::stop();
        action_->stop();
    }

  private:
    IntervalPtr action_;
};

}  // namespace

// The factories are the only way in from outside, since the classes sit in an unnamed namespace.
// The last argument picks an absolute or a relative target.
IntervalPtr moveTo(float s, Vec2 to) { return std::make_unique<MoveTo>(durationOf(s), to, false); }
IntervalPtr moveBy(float s, Vec2 by) { return std::make_unique<MoveTo>(durationOf(s), by, true); }
IntervalPtr scaleTo(float s, float scale) { return std::make_unique<ScaleTo>(durationOf(s), scale, scale); }
IntervalPtr scaleTo(float s, float sx, float sy) { return std::make_unique<ScaleTo>(durationOf(s), sx, sy); }
IntervalPtr jumpTo(float s, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(durationOf(s), to, height, jumps, false);
}
IntervalPtr jumpBy(float s, Vec2 by, float height, int jumps) {
    return std::make_unique<JumpTo>(durationOf(s), by, height, jumps, true);
}
IntervalPtr rotateTo(float s, float degrees) { return std::make_unique<RotateTo>(durationOf(s), degrees); }
IntervalPtr fadeTo(float s, std::uint8_t opacity) { return std::make_unique<FadeTo>(durationOf(s), opacity); }
IntervalPtr delay(float s) { return std::make_unique<Delay>(durationOf(s)); }
IntervalPtr show() { return std::make_unique<SetVisible>(true); }
IntervalPtr hide() { return std::make_unique<SetVisible>(false); }
IntervalPtr callFunc(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
IntervalPtr sequence(std::vector<IntervalPtr> actions) {
    return std::make_unique<Sequence>(std::move(actions));
}
IntervalPtr spawn(std::vector<IntervalPtr> actions) { return std::make_unique<Spawn>(std::move(actions)); }
// Returns an ActionPtr, which does not convert to IntervalPtr, so an endless action cannot be put
// in a sequence or spawn.
ActionPtr repeatForever(IntervalPtr action) { return std::make_unique<RepeatForever>(std::move(action)); }

}  // namespace engine
