// Timers keyed by (node, name). Removal only marks a timer and the sweep happens after the update,
// so a callback can cancel itself or others and schedule new ones; new timers start counting on the
// next frame.
#include "engine/core/scheduler.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"

namespace engine {

void Scheduler::add(Node* owner, const std::string& name, TimerFn fn, Micros interval, bool repeat) {
    if (has(owner, name)) return;  // keeps its first delay
    timers_.push_back(Timer{owner, name, std::move(fn), std::max<Micros>(interval, 0), 0, repeat, false});
}

void Scheduler::remove(Node* owner, const std::string& name) {
    for (Timer& t : timers_)
        if (!t.removed && t.owner == owner && t.name == name) t.removed = true;
    sweep();
}

void Scheduler::removeAll(Node* owner) {
    for (Timer& t : timers_)
        if (t.owner == owner) {
            t.removed = true;
            t.owner = nullptr;  // the node may be on its way out of memory
        }
    sweep();
}

bool Scheduler::has(const Node* owner, const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.removed && t.owner == owner && t.name == name; });
}

void Scheduler::update(Micros dt) {
    ++updating_;
    // Timers created during this update wait for the next one.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.removed || !t.owner->isRunning()) continue;
        t.elapsed += dt;
        if (t.elapsed < t.interval) continue;
        float firedAfter = toSeconds(t.elapsed);
        if (t.repeat) {
            t.elapsed = t.interval > 0 ? t.elapsed - t.interval : 0;
            t.fn(firedAfter);
        } else {
            // Gone before the call, so the callback may schedule the same name again.
            t.removed = true;
            TimerFn fn = std::move(t.fn);
            fn(firedAfter);
        }
    }
    --updating_;
    sweep();
}

void Scheduler::sweep() {
    if (updating_ > 0) return;
    // A callback's captures may stop more timers when destroyed: destroy them after the erase.
    std::vector<TimerFn> dropped;
    std::erase_if(timers_, [&](Timer& t) {
        if (t.removed) dropped.push_back(std::move(t.fn));
        return t.removed;
    });
}

Micros Scheduler::nextDue() const {
    Micros best = -1;
    for (const Timer& t : timers_) {
        if (t.removed || !t.owner->isRunning()) continue;
        Micros left = std::max<Micros>(t.interval - t.elapsed, 0);
        if (best < 0 || left < best) best = left;
    }
    return best;
}

bool Scheduler::empty() const {
    return std::none_of(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.removed; });
}

}  // namespace engine
