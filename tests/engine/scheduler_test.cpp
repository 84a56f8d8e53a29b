// Timers: when they fire in whole frames, the first delay of a pending key, callbacks that cancel
// or schedule, timers of nodes off the stage, and the fixed firing order.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using SchedulerTest = EngineTest;

// 23 frames make 383341 microseconds and 24 make 400008, so a delay of 0.4 s is reached on frame
// 24. The frame numbers expected in the tests below rest on this arithmetic.
TEST(Time, FramesAreWholeMicrosecondsAnd24ReachPointFourSeconds) {
    EXPECT_EQ(kFrame, 16667);
    EXPECT_LT(23 * kFrame, seconds(0.4));
    EXPECT_GE(24 * kFrame, seconds(0.4));
    // Float delays as the game writes them round to the intended microsecond.
    EXPECT_EQ(seconds(0.4f), 400000);
    // 0.35f is stored slightly below 0.35, so cutting off the fraction instead of rounding would
    // give 349999.
    EXPECT_EQ(seconds(0.35f), 350000);
    EXPECT_EQ(seconds(1.25f), 1250000);
}

TEST_F(SchedulerTest, DirectorClockAdvancesOneFramePerStep) {
    frames(24);
    EXPECT_EQ(director().time(), 24 * kFrame);
    EXPECT_GE(director().time(), seconds(0.4));
}

struct OnceCase {
    float delay;
    int frame;  // the frame on which it fires, counting from 1
};

// A delay of 0.0167 s is 16700 microseconds, just over one frame of 16667, so it waits for frame
// 2. For 0.1 s, five frames make 83335 and six make 100002, hence frame 6. A delay of 0 still
// waits for the next step.
TEST_F(SchedulerTest, OneShotFiresOnceOnTheFirstFrameItsDelayIsReached) {
    const OnceCase cases[] = {{0, 1},     {0.01f, 1}, {0.0167f, 2}, {0.1f, 6},
                              {0.4f, 24}, {0.5f, 30}, {1.25f, 75}};
    for (const OnceCase& c : cases) {
        SCOPED_TRACE(c.delay);
        Node* n = scene_->add(std::make_unique<Node>());
        std::vector<int> fired;
        int frame = 0;
        n->scheduleOnce(
            "t", [&](float) { fired.push_back(frame); }, c.delay);
        // The callback captures frame by reference, so the loop variable must be the outer one. It
        // is set before each step and names the step in which the callback runs.
        for (frame = 1; frame <= 100; ++frame) director().step();
        EXPECT_EQ(fired, std::vector<int>{c.frame});
        EXPECT_FALSE(n->isScheduled("t"));
        n->removeFromParent();
    }
}

// Thirty frames make 500010 microseconds, 10 more than the interval, and 180 frames make 3000060.
// The surplus stays far below one frame, so every firing falls on a multiple of 30.
TEST_F(SchedulerTest, RepeatingTimerKeepsItsRhythmWithoutDrifting) {
    std::vector<int> fired;
    int frame = 0;
    scene_->schedule(
        "tick", [&](float) { fired.push_back(frame); }, 0.5f);
    for (frame = 1; frame <= 180; ++frame) director().step();
    EXPECT_EQ(fired, (std::vector<int>{30, 60, 90, 120, 150, 180}));
}

TEST_F(SchedulerTest, EveryFrameTimerFiresEachFrameWithTheFrameTime) {
    std::vector<float> dts;
    scene_->schedule("each", [&](float dt) { dts.push_back(dt); });
    frames(3);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, toSeconds(kFrame));
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainKeepsTheFirstDelay) {
    // Two right taps 0.5 s apart: one praise, 1.25 s after the first tap.
    std::vector<int> fired;
    int frame = 0;
    auto praise = [&](float) { fired.push_back(frame); };
    for (frame = 1; frame <= 200; ++frame) {
        // Had the second tap restarted the delay, praise would come on frame 105, and with the
        // shorter delay on frame 36. Frame 75 alone means both later calls were ignored.
        if (frame == 1 || frame == 31) scene_->scheduleOnce("praise", praise, 1.25f);
        if (frame == 31) scene_->scheduleOnce("praise", praise, 0.1f);  // nor a shorter delay
        director().step();
    }
    EXPECT_EQ(fired, std::vector<int>{75});
}

// The first timer fires on frames 30 and 60, giving 2. The added 100 would show if the second
// callback had replaced the first or run beside it.
TEST_F(SchedulerTest, RescheduledRepeatingKeyKeepsItsFirstInterval) {
    int count = 0;
    scene_->schedule(
        "r", [&](float) { ++count; }, 0.5f);
    frames(10);
    scene_->schedule(
        "r", [&](float) { count += 100; }, 0.1f);
    frames(50);  // 1 s in all
    EXPECT_EQ(count, 2);
}

TEST_F(SchedulerTest, CallbackCancellingItsOwnTimerRunsOnceAndMayScheduleOthers) {
    int ticks = 0, next = 0;
    scene_->schedule(
        "tick",
        [&](float) {
            // The callback goes on using its captures after cancelling its own timer, so the
            // scheduler must keep the running function alive until it returns.
            ++ticks;
            scene_->unschedule("tick");
            scene_->scheduleOnce(
                "next", [&](float) { ++next; }, 0.1f);
        },
        0.2f);
    frames(12);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(scene_->isScheduled("tick"));
    EXPECT_TRUE(scene_->isScheduled("next"));
    frames(6);
    EXPECT_EQ(next, 1);
    frames(60);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(next, 1);
}

TEST_F(SchedulerTest, OneShotMayScheduleItsOwnNameAgain) {
    std::vector<int> fired;
    int frame = 0;
    std::function<void(float)> again = [&](float) {
        fired.push_back(frame);
        // The key must already be free while its callback runs. If it still counted as pending,
        // this call would be ignored and the chain would end after frame 6.
        if (fired.size() < 3) scene_->scheduleOnce("again", again, 0.1f);
    };
    scene_->scheduleOnce("again", again, 0.1f);
    for (frame = 1; frame <= 40; ++frame) director().step();
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
}

// The delay of 0 makes the outer timer fire on frame 1. The new timer must not join the pass that
// is already running, so its first firing is on frame 2.
TEST_F(SchedulerTest, TimerAddedInACallbackStartsCountingNextFrame) {
    std::vector<int> fired;
    int frame = 0;
    scene_->scheduleOnce(
        "first", [&](float) { scene_->schedule("each", [&](float) { fired.push_back(frame); }); }, 0);
    for (frame = 1; frame <= 3; ++frame) director().step();
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

// Both are due on frame 6 and a was created first, so it runs while b is still waiting in the same
// pass. The scheduler must notice the removal before it reaches b.
TEST_F(SchedulerTest, CallbackCancellingAnotherTimerDueTheSameFrameStopsIt) {
    Node* a = scene_->add(std::make_unique<Node>());
    Node* b = scene_->add(std::make_unique<Node>());
    int bFired = 0;
    a->scheduleOnce(
        "a", [&](float) { b->unscheduleAll(); }, 0.1f);
    b->scheduleOnce(
        "b", [&](float) { ++bFired; }, 0.1f);
    frames(10);
    EXPECT_EQ(bFired, 0);
}

TEST_F(SchedulerTest, TimersOfANodeOffTheStageWaitUntilItEnters) {
    auto owned = std::make_unique<Node>();
    Node* n = owned.get();
    int fired = 0;
    n->scheduleOnce(
        "t", [&](float) { ++fired; }, 0.1f);
    frames(20);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(n->isScheduled("t"));
    // The 20 frames spent off the stage count for nothing. After entry five frames make 83335
    // microseconds, still short, and the sixth reaches 100002.
    scene_->addChild(std::move(owned));
    frames(5);
    EXPECT_EQ(fired, 0);  // the delay counts from the entry
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, TimersDieWithTheirNode) {
    int fired = 0;
    {
        auto offStage = std::make_unique<Node>();
        offStage->schedule(
            "t", [&](float) { ++fired; }, 0.1f);
    }
    Node* n = scene_->add(std::make_unique<Node>());
    n->schedule(
        "t", [&](float) { ++fired; }, 0.1f);
    // Three frames are too few for the delay of six, so the node goes while its timer is still
    // pending. The empty scheduler at the end shows that the entries are gone and not merely
    // silent.
    frames(3);
    n->removeFromParent();
    frames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(director().scheduler().empty());
}

// By frame 6, at 100002 microseconds, all four delays have passed. Sorting by delay would put b
// and c first, and going node by node would put b and d first, so only creation order gives a, b,
// c, d.
TEST_F(SchedulerTest, TimersDueTheSameFrameFireInCreationOrder) {
    // Different delays, nodes added in the reverse order: all due on frame 6, fired as created.
    Node* late = scene_->add(std::make_unique<Node>());
    Node* early = scene_->add(std::make_unique<Node>());
    std::vector<std::string> order;
    early->scheduleOnce(
        "a", [&](float) { order.push_back("a"); }, 0.1f);
    late->scheduleOnce(
        "b", [&](float) { order.push_back("b"); }, 0.09f);
    early->scheduleOnce(
        "c", [&](float) { order.push_back("c"); }, 0.095f);
    late->schedule(
        "d", [&](float) { order.push_back("d"); }, 0.1f);
    frames(5);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The answer is the time remaining, or -1 with nothing to wait for. After 10 frames 500000 -
// 166670 = 333330 are left. The timer off the stage would give 10000 if it counted, and would wake
// the loop for nothing.
TEST_F(SchedulerTest, NextDueTellsTheIdleLoopHowLongItMaySleep) {
    EXPECT_EQ(director().nextTimerDue(), -1);
    scene_->scheduleOnce(
        "t", [](float) {}, 0.5f);
    EXPECT_EQ(director().nextTimerDue(), seconds(0.5));
    frames(10);
    EXPECT_EQ(director().nextTimerDue(), seconds(0.5) - 10 * kFrame);
    auto offStage = std::make_unique<Node>();
    offStage->scheduleOnce(
        "soon", [](float) {}, 0.01f);
    EXPECT_EQ(director().nextTimerDue(), seconds(0.5) - 10 * kFrame);  // waits for the stage
}

}  // namespace
}  // namespace enginetest
