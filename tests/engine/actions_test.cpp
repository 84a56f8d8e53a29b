// Actions: values along the way and exactly at the end, the jump's arcs and landing, sequences and
// spawns handing on the unused part of a frame, repeat for ever, and actions of nodes off the stage.
#include "engine/core/actions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/action_manager.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using ActionsTest = EngineTest;

// Progress after n frames of an action lasting `s` seconds.
float progress(int n, float s) {
    // The cut to 1 matters at the end: 30 frames of 16,667 us make 500,010 us, so a 0.5 s action
    // would come out at 1.00002. After 15 frames the value is 250,005 / 500,000, about 0.50001.
    return std::min(1.0f, static_cast<float>(n * kFrame) / static_cast<float>(seconds(s)));
}

// Each row builds its action anew through `make`, as runAction() takes it over. `from` must match
// the start the loop below gives the node, (10.1, 20.2), or a new node's own value: scale 1,
// rotation 0, opacity 255.
struct Sample {
    const char* name;
    std::function<IntervalPtr()> make;
    std::function<float(const Node&)> read;
    float from, to;
};

TEST_F(ActionsTest, IntervalActionsAreLinearAndEndExactlyOnTheirTarget) {
    const Sample samples[] = {
        {"moveTo x",
         [] {
             return moveTo(0.5f, {100.3f, -40.7f});
         },
         [](const Node& n) { return n.position().x; }, 10.1f, 100.3f},
        {"moveTo y",
         [] {
             return moveTo(0.5f, {100.3f, -40.7f});
         },
         [](const Node& n) { return n.position().y; }, 20.2f, -40.7f},
        {"moveBy x",
         [] {
             return moveBy(0.5f, {33.3f, 0});
         },
         [](const Node& n) { return n.position().x; }, 10.1f, 10.1f + 33.3f},
        {"scaleTo", [] { return scaleTo(0.5f, 1.7f); }, [](const Node& n) { return n.scale(); }, 1.0f, 1.7f},
        {"scaleTo y", [] { return scaleTo(0.5f, 1.2f, 0.3f); }, [](const Node& n) { return n.scaleY(); },
         1.0f, 0.3f},
        {"rotateTo", [] { return rotateTo(0.5f, 90); }, [](const Node& n) { return n.rotation(); }, 0, 90},
        {"fadeTo", [] { return fadeTo(0.5f, 0); },
         [](const Node& n) { return static_cast<float>(n.opacity()); }, 255, 0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        Node* n = scene_->add(std::make_unique<Node>());
        n->setPosition(10.1f, 20.2f);
        n->runAction(s.make());
        frames(15);
        // The margin leaves room for an opacity in whole steps: half way through the fade the
        // exact value is 127.4975, which can be stored only as a neighbour.
        EXPECT_NEAR(s.read(*n), s.from + (s.to - s.from) * progress(15, 0.5f), 0.51f);
        EXPECT_EQ(n->numberOfRunningActions(), 1);
        // 29 frames are 483,343 us, about 0.967 of the way, so even the fade still stands near 8
        // and has not rounded to its target.
        frames(14);
        EXPECT_NE(s.read(*n), s.to);
        EXPECT_EQ(n->numberOfRunningActions(), 1);
        frames(1);  // 30 frames reach 0.5 s
        // Compared without a margin: the last step has to leave the target itself, since a value
        // worked out as start plus difference may be off in its last bit.
        EXPECT_EQ(s.read(*n), s.to);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

// The hops share `seconds` equally, and `height` is measured from the straight line between the
// two points, not from the ground.
struct JumpCase {
    Vec2 from, to;
    float height;
    int jumps;
    float seconds;
};

TEST_F(ActionsTest, JumpFollowsTheHopFormulaAndLandsExactly) {
    const JumpCase cases[] = {
        {{0, 0}, {300, 0}, 80, 1, 1.0f},
        {{13.7f, 21.3f}, {401.9f, 77.7f}, 50, 2, 0.6f},
        {{512.3f, 300.1f}, {100.9f, 120.4f}, 120, 3, 1.3f},
    };
    for (const JumpCase& c : cases) {
        for (bool relative : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.jumps << " jumps, relative " << relative);
            Node* n = scene_->add(std::make_unique<Node>());
            n->setPosition(c.from);
            n->runAction(relative ? jumpBy(c.seconds, c.to - c.from, c.height, c.jumps)
                                  : jumpTo(c.seconds, c.to, c.height, c.jumps));
            float peak = 0;
            int frame = 0;
            while (n->numberOfRunningActions() > 0) {
                director().step();
                ++frame;
                float t = progress(frame, c.seconds);
                // Leaves before the formula is applied to the landing frame, which has its own
                // stricter checks after the loop.
                if (t >= 1) break;
                // How far the current hop has come, from 0 to 1. With two jumps and t = 0.75 the
                // product is 1.5, so f is 0.5: the middle of the second hop.
                float f = std::fmod(t * static_cast<float>(c.jumps), 1.0f);
                Vec2 line = c.from + (c.to - c.from) * t;
                float above = n->position().y - line.y;
                EXPECT_NEAR(n->position().x, line.x, 0.01f);
                // The factor 4f(1 - f) is 0 where a hop starts and ends and 1 in its middle, so
                // `above` reaches exactly c.height at f = 0.5.
                EXPECT_NEAR(above, c.height * 4 * f * (1 - f), 0.02f);
                peak = std::max(peak, above);
            }
            // Frames sample the arc and may miss its top by half a frame. The shortest hop here
            // takes 18 frames, where such a miss costs 4 * (0.5 / 18)^2, about 0.3 % of the
            // height.
            EXPECT_NEAR(peak, c.height, c.height * 0.02f);  // each hop peaks at the height
            // The offset c.to - c.from is rounded once and rounded again when added to the start,
            // so the sum need not give c.to to the bit.
            if (relative) {
                EXPECT_NEAR(n->position().x, c.to.x, 1e-3f);
                EXPECT_NEAR(n->position().y, c.to.y, 1e-3f);
            } else {
                EXPECT_EQ(n->position(), c.to);  // to the bit, not merely close
            }
            frames(1);
            EXPECT_EQ(n->numberOfRunningActions(), 0);
            n->removeFromParent();
        }
    }
}

TEST_F(ActionsTest, JumpByLandsExactlyOnStartPlusOffset) {
    Node* n = scene_->add(std::make_unique<Node>());
    n->setPosition(0.1f, 0.7f);
    n->runAction(jumpBy(0.5f, {0.2f, 0.3f}, 40, 2));
    frames(30);
    // The expected value is made by the same float addition as the landing; written out as
    // literals it could differ in the last bit.
    EXPECT_EQ(n->position(), (Vec2{0.1f, 0.7f} + Vec2{0.2f, 0.3f}));
}

TEST_F(ActionsTest, ShowAndHideInASequenceSwitchOnTheFrameTheirTimeArrives) {
    // The blink of a hint: hidden, shown after 0.1 s, hidden again 0.1 s later.
    Node* n = scene_->add(std::make_unique<Node>());
    n->setVisible(false);
    n->runAction(sequence(delay(0.1f), show(), delay(0.1f), hide()));
    std::vector<int> visibleFrames;
    for (int frame = 1; frame <= 20; ++frame) {
        director().step();
        if (n->isVisible()) visibleFrames.push_back(frame);
    }
    // Six frames are 100,002 us, so show() runs in frame 6. The second delay ends at 200,000 us,
    // after frame 11 (183,337 us) and within frame 12 (200,004 us), whose hide() comes before the
    // visibility is read.
    EXPECT_EQ(visibleFrames, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, CallFuncRunsOnceWhenItsTurnComes) {
    std::vector<int> calls;
    int frame = 0;
    scene_->runAction(sequence(delay(0.5f), callFunc([&] { calls.push_back(frame); }), delay(0.2f)));
    // The loop counts in the variable the callback captured by reference, so the callback notes
    // the frame it runs in. The sequence is over after 0.7 s; the frames up to 60 would show a
    // second call.
    for (frame = 1; frame <= 60; ++frame) director().step();
    EXPECT_EQ(calls, std::vector<int>{30});
}

TEST_F(ActionsTest, SequenceHandsTheUnusedPartOfAFrameToTheNextAction) {
    Node* n = scene_->add(std::make_unique<Node>());
    n->runAction(sequence(moveBy(0.01f, {10, 0}), moveBy(1.0f, {100, 0})));
    frames(1);
    // 10 ms for the first move, the other 6.667 ms already for the second.
    EXPECT_NEAR(n->position().x, 10 + 100 * 0.006667f, 1e-3f);
    // Both moves last 1.01 s together. 60 frames, 1.00002 s, would fall short; with the one above
    // there are 61.
    frames(60);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_NEAR(n->position().x, 110, 1e-4f);
}

TEST_F(ActionsTest, SpawnRunsTogetherEndsWithTheLongestAndHandsOnTheRest) {
    Node* n = scene_->add(std::make_unique<Node>());
    n->runAction(spawn(moveTo(0.5f, {50, 0}), fadeTo(1.0f, 0)));
    frames(30);
    // The shorter action is done and must hold its target while the fade keeps the spawn alive.
    EXPECT_EQ(n->position().x, 50);
    EXPECT_NEAR(n->opacity(), 127, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(30);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    Node* m = scene_->add(std::make_unique<Node>());
    // The spawn uses 10 ms, its longest part, and hands on 6.667 ms. Handing on the rest of the
    // shorter delay, 11.667 ms, would put the node at 1.17 instead of 0.67.
    m->runAction(sequence(spawn(delay(0.005f), delay(0.01f)), moveBy(1.0f, {100, 0})));
    frames(1);
    EXPECT_NEAR(m->position().x, 100 * 0.006667f, 1e-3f);
}

TEST_F(ActionsTest, RepeatForeverRestartsWithoutDriftAndNeverEnds) {
    Node* n = scene_->add(std::make_unique<Node>());
    n->runAction(repeatForever(sequence(moveBy(0.1f, {10, 0}), moveBy(0.1f, {-10, 0}))));
    frames(60);  // 1.00002 s: five whole rounds and 20 us of the sixth
    // A round fills 12 frames, 200,004 us, and passes 4 us to the next one. If these were dropped,
    // the node would stand at 0 instead of 0.002, which is outside the margin.
    EXPECT_NEAR(n->position().x, 10 * 20.0f / 100000.0f, 1e-3f);
    frames(6);
    // 66 frames are 1,100,022 us: the way out is complete and the way back has had 22 us, so x is
    // about 9.998.
    EXPECT_NEAR(n->position().x, 10, 0.01f);
    EXPECT_EQ(n->numberOfRunningActions(), 1);

    int calls = 0;
    // Such an action uses up none of the frame, so repeating it until the frame is spent would
    // never return.
    scene_->runAction(repeatForever(callFunc([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);  // an action that takes no time runs once a frame
}

TEST_F(ActionsTest, StopAllActionsStopsEveryActionOfTheNodeOnly) {
    Node* a = scene_->add(std::make_unique<Node>());
    Node* b = scene_->add(std::make_unique<Node>());
    a->runAction(moveBy(1.0f, {100, 0}));
    a->runAction(fadeTo(1.0f, 0));
    b->runAction(moveBy(1.0f, {100, 0}));
    frames(30);
    a->stopAllActions();
    Vec2 stoppedAt = a->position();
    frames(30);
    EXPECT_EQ(a->position(), stoppedAt);
    EXPECT_EQ(a->numberOfRunningActions(), 0);
    // The other node's move reaches its end after 60 frames, so stopping one node's actions has
    // left it alone.
    EXPECT_NEAR(b->position().x, 100, 1e-4f);
}

TEST_F(ActionsTest, ACallbackStoppingItsOwnSequenceRunsNothingAfterIt) {
    // The next question starts from a call-back: what followed in the old sequence must not run.
    struct Case {
        const char* name;
        std::function<ActionPtr(Node*, std::vector<std::string>*)> make;
    };
    const Case cases[] = {
        {"sequence",
         [](Node* n, std::vector<std::string>* log) {
             // The stop comes while the sequence is being stepped. The next call takes no time, so
             // it would run in this very frame if the sequence did not notice the stop.
             return sequence(callFunc([n] { n->stopAllActions(); }),
                             callFunc([log] { log->push_back("after"); }), moveBy(0.5f, {10, 0}));
         }},
        {"nested in a spawn",
         [](Node* n, std::vector<std::string>* log) {
             // Both delays end in frame 6. The stop in the first branch must also hold back the
             // second, which is due later in the same step of the spawn.
             return spawn(sequence(delay(0.1f), callFunc([n] { n->stopAllActions(); })),
                          sequence(delay(0.1f), callFunc([log] { log->push_back("after"); })));
         }},
        {"repeat for ever",
         [](Node* n, std::vector<std::string>* log) {
             return repeatForever(sequence(callFunc([log] { log->push_back("round"); }),
                                           callFunc([n] { n->stopAllActions(); })));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Node* n = scene_->add(std::make_unique<Node>());
        n->runAction(c.make(n, &log));
        frames(20);
        // The first two cases must log nothing; the third logs its one round before it stops
        // itself.
        EXPECT_TRUE(log.empty() || log == std::vector<std::string>{"round"});
        EXPECT_EQ(n->position().x, 0);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, StopActionStopsThatActionOnly) {
    Node* n = scene_->add(std::make_unique<Node>());
    // The returned pointer identifies the action for stopAction(). It is used here while the move
    // is still half way.
    Action* move = n->runAction(moveBy(1.0f, {100, 0}));
    n->runAction(fadeTo(1.0f, 0));
    frames(30);
    n->stopAction(move);
    frames(30);
    EXPECT_NEAR(n->position().x, 50, 0.1f);
    EXPECT_EQ(n->opacity(), 0);
}

TEST_F(ActionsTest, ActionsOfANodeOffTheStageWaitAndDieWithIt) {
    auto owned = std::make_unique<Node>();
    // The raw pointer stays good when ownership moves to the scene further down.
    Node* n = owned.get();
    bool called = false;
    n->runAction(moveBy(0.5f, {100, 0}));
    // 40 frames are more than the 0.5 s of the move, so it would have finished had it been
    // running.
    frames(40);
    EXPECT_EQ(n->position().x, 0);
    n->setPosition(5, 0);
    scene_->addChild(std::move(owned));
    frames(30);
    EXPECT_EQ(n->position().x, 105);  // started from where it was when it entered

    n->runAction(sequence(delay(0.2f), callFunc([&] { called = true; })));
    // Two frames, 33 ms, start the sequence but stay well short of its 0.2 s delay.
    frames(2);
    n->removeFromParent();
    frames(30);
    EXPECT_FALSE(called);
    EXPECT_FALSE(director().actions().anyRunning());
}

TEST_F(ActionsTest, ActionMayRemoveItsOwnNodeFromACallback) {
    Node* n = scene_->add(std::make_unique<Node>());
    // The callback takes the node away in the middle of its own sequence, with a move still to
    // come that needs the node.
    n->runAction(sequence(delay(0.1f), callFunc([n] { n->removeFromParent(); }), moveBy(0.5f, {10, 0})));
    frames(10);
    EXPECT_TRUE(scene_->children().empty());
    EXPECT_EQ(director().actions().count(n), 0);
}

}  // namespace
}  // namespace enginetest
