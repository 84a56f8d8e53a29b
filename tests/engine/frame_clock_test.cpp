// The fixed-step clock of the window loops: real time becomes whole 1/60 s steps, the rest waits,
// a long sleep is caught up only as far as the loop allows, and the time in the background is
// never game time.
#include "engine/core/frame_clock.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameClock;
using engine::kFrame;
using engine::Micros;

constexpr int kBusy = 4;    // steps a drawn frame may catch up
constexpr int kIdle = 600;  // steps a loop catches up after sleeping (10 s)

TEST(FrameClock, StepsWholeFramesAndKeepsTheRestForTheNextTurn) {
    FrameClock clock;
    const Micros t0 = 1'000'000;
    clock.start(t0);
    EXPECT_EQ(clock.advance(t0 + kFrame - 1, kBusy), 0);
    EXPECT_EQ(clock.pending(), kFrame - 1);
    EXPECT_EQ(clock.advance(t0 + kFrame + 100, kBusy), 1);
    EXPECT_EQ(clock.pending(), 100);
    // A 120 Hz display: two turns a step, and 60 steps a second without drift.
    FrameClock fast;
    fast.start(0);
    int steps = 0;
    for (int turn = 1; turn <= 120; ++turn) steps += fast.advance(turn * 1'000'000 / 120, kBusy);
    EXPECT_EQ(steps, 59);  // the 60th step is due 2 us after the second's end (60 x 16667 us)
    EXPECT_EQ(fast.advance(60 * kFrame, kBusy), 1);
}

TEST(FrameClock, ABacklogIsCaughtUpAsFarAsAllowedAndTheRestDropped) {
    struct Case {
        const char* what;
        Micros away;  // real time since the last turn
        int maxSteps;
        int steps;  // steps due now
    };
    const Case cases[] = {
        {"a slow frame of 2.5 steps", kFrame * 5 / 2, kBusy, 2},
        {"a busy frame ten steps behind", 10 * kFrame, kBusy, kBusy},
        {"an idle sleep of 3 s until a timer", 180 * kFrame, kIdle, 180},
        {"an idle sleep of a minute", engine::seconds(60), kIdle, kIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameClock clock;
        clock.start(0);
        EXPECT_EQ(clock.advance(c.away, c.maxSteps), c.steps);
        // The dropped backlog is not replayed: the next turn a frame later makes one step.
        EXPECT_LT(clock.pending(), kFrame);
        EXPECT_EQ(clock.advance(c.away + kFrame, c.maxSteps), 1);
    }
}

TEST(FrameClock, TheTimeInTheBackgroundIsNotGameTime) {
    FrameClock clock;
    clock.start(0);
    EXPECT_EQ(clock.advance(kFrame / 2, kIdle), 0);
    // Back after an hour away: nothing is due, not even the half step before leaving.
    const Micros back = engine::seconds(3600);
    clock.start(back);
    EXPECT_EQ(clock.pending(), 0);
    EXPECT_EQ(clock.advance(back + kFrame / 2, kIdle), 0);
    EXPECT_EQ(clock.advance(back + kFrame, kIdle), 1);
}

}  // namespace
