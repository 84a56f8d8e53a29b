// The fixed-step accumulator the desktop window and the Android frame share.
#include "engine/core/frame_clock.h"

namespace engine {

void FrameClock::start(Micros now) {
    last_ = now;
    pending_ = 0;
}

int FrameClock::advance(Micros now, int maxSteps) {
    pending_ += now - last_;
    last_ = now;
    int steps = 0;
    while (pending_ >= kFrame && steps < maxSteps) {
        pending_ -= kFrame;
        ++steps;
    }
    pending_ %= kFrame;
    return steps;
}

}  // namespace engine
