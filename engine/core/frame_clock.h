// Real time turned into the director's fixed 1/60 s steps. A host hands the clock the real time at
// each turn of its loop; the clock says how many steps are due and keeps what is left of a step for
// the next turn, so the game runs at the same speed whatever the display's rate.
#pragma once

#include "engine/core/types.h"

namespace engine {

class FrameClock {
  public:
    // Counting starts at `now`; also after the background, whose time is not game time.
    void start(Micros now);
    // Counts the real time up to `now` and returns the steps it makes, at most `maxSteps`. A backlog
    // beyond that is dropped, not replayed: a machine that falls behind slows the game instead of
    // fast-forwarding it.
    int advance(Micros now, int maxSteps);
    // Real time counted towards the next step.
    Micros pending() const { return pending_; }

  private:
    Micros last_ = 0;
    Micros pending_ = 0;
};

}  // namespace engine
