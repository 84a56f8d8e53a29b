// Timers keyed by (node, name), stepped once a frame in a fixed order. Timers of a node that is not
// on the stage wait; they are dropped when the node is destroyed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/types.h"

namespace engine {

class Node;

class Scheduler {
  public:
    using TimerFn = std::function<void(float dt)>;

    // Repeating (repeat = true) or one-shot. A key that is already pending keeps its first delay.
    void add(Node* owner, const std::string& name, TimerFn fn, Micros interval, bool repeat);
    void remove(Node* owner, const std::string& name);
    void removeAll(Node* owner);
    bool has(const Node* owner, const std::string& name) const;

    // Advances every timer of a running node by dt; a timer fires on the first step at which its
    // accumulated time reaches its interval. Timers fire in the order they were created.
    // Callbacks may add and remove timers, their own included.
    void update(Micros dt);

    // Time until the next timer of a running node is due (for sleeping while idle), or -1.
    Micros nextDue() const;
    bool empty() const;

  private:
    struct Timer {
        Node* owner;
        std::string name;
        TimerFn fn;
        Micros interval;
        Micros elapsed;
        bool repeat;
        bool removed;
    };
    // A deque keeps each timer in place while callbacks add more, so the running callback is
    // never moved under its own feet; removed timers are swept out after the update.
    std::deque<Timer> timers_;
    int updating_ = 0;
    void sweep();
};

}  // namespace engine
