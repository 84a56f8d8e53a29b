// The director's frame: scene changes at the next frame with the old scene destroyed only after
// its callbacks, the slide-in-from-top transition, pause and resume, the back key and the order of
// the work inside a frame.
#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/core/transition.h"
#include "engine/input/touch.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

// A scene whose main layer has a class name, like every screen of the game.
class NamedLayer : public Layer {
  public:
    explicit NamedLayer(std::string name) : name_(std::move(name)) {}
    // The director reports this string to the scene observer, and mainLayerName() of the scene
    // holding the layer returns it.
    std::string typeName() const override { return name_; }

  private:
    std::string name_;
};

// A layer that claims every touch and notes it.
class TouchLog : public Layer {
  public:
    // The log is borrowed and has to outlive the touches this layer may still get.
    explicit TouchLog(std::vector<std::string>* log) : log_(log) { setTouchEnabled(true); }
    bool onTouchBegan(const Touch&) override {
        log_->push_back("began");
        // Claims the touch. The tests then expect its later end or cancellation to arrive at this
        // layer as well.
        return true;
    }
    void onTouchEnded(const Touch&) override { log_->push_back("ended"); }
    void onTouchCancelled(const Touch&) override { log_->push_back("cancelled"); }

  private:
    std::vector<std::string>* log_;
};

// Moves the layer into a new scene as its first child. The scene owns it from then on, so a
// recorder inside writes its "gone" line when the scene is destroyed.
std::unique_ptr<Scene> sceneWith(std::unique_ptr<Node> layer) {
    auto scene = Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

class DirectorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp has already run the empty scene, so scenes_ holds just the
        // scenes that the test itself brings on.
        director().setSceneObserver([this](const std::string& name) { scenes_.push_back(name); });
    }
    std::vector<std::string> scenes_;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheNextFrame) {
    auto next = sceneWith(std::make_unique<Recorder>("new", &log_));
    // Taken before the move below, which hands the scene to the director and leaves next empty.
    Scene* nextRaw = next.get();
    scene_->add(std::make_unique<Recorder>("old", &log_));
    // Drops what adding the recorder wrote, so the expected lines start at the replacement.
    log_.clear();
    director().replaceScene(std::move(next));
    EXPECT_EQ(director().runningScene(), scene_);
    EXPECT_TRUE(log_.empty());
    director().step();
    EXPECT_EQ(director().runningScene(), nextRaw);
    // The new scene has entered before the old one is destroyed, so for a moment both exist.
    EXPECT_EQ(log_, (std::vector<std::string>{"exit old", "enter new", "gone old"}));
}

TEST_F(DirectorTest, OldSceneIsDestroyedOnlyAfterTheCallbackThatReplacedItFinished) {
    auto* old = scene_->add(std::make_unique<Recorder>("old", &log_));
    log_.clear();
    old->scheduleOnce(
        "leave",
        [this, old](float) {
            director().replaceScene(sceneWith(std::make_unique<Recorder>("new", &log_)));
            // Reads the old node after the replacement was asked for. If replaceScene destroyed
            // the running scene on the spot, old would dangle here.
            log_.push_back("asked by " + old->name());
        },
        0);
    // The first step fires the timer, whose delay of 0 makes it due at once. The change it asks
    // for happens in the second step.
    director().step();
    director().step();
    EXPECT_EQ(log_, (std::vector<std::string>{"asked by old", "exit old", "enter new", "gone old"}));
}

TEST_F(DirectorTest, OldSceneLeavingInsideItsOwnActionStaysAliveUntilTheFrameEnds) {
    auto* old = scene_->add(std::make_unique<Recorder>("old", &log_));
    log_.clear();
    // Both calls are instant and run in the same step. The first takes the node out of its scene,
    // which writes "exit old" before "still old". The second must still run on the removed node,
    // so its destruction has to wait until the sequence is done.
    old->runAction(sequence(callFunc([this, old] {
                                director().replaceScene(sceneWith(std::make_unique<Recorder>("new", &log_)));
                                old->removeFromParent();
                                log_.push_back("still " + old->name());
                            }),
                            callFunc([this, old] { log_.push_back("and " + old->name()); })));
    director().step();
    // There is no "enter new" here because only one step was taken, and the replacement asked for
    // inside it waits for the next.
    EXPECT_EQ(log_, (std::vector<std::string>{"exit old", "still old", "and old", "gone old"}));
}

TEST_F(DirectorTest, LastReplaceInAFrameWinsAndTheObserverHearsTheMainLayer) {
    director().replaceScene(sceneWith(std::make_unique<NamedLayer>("MainMenu")));
    // Takes the place of the first request before any step, so the MainMenu scene never runs and
    // the observer doesn't hear of it.
    director().replaceScene(sceneWith(std::make_unique<NamedLayer>("Settings")));
    director().step();
    EXPECT_EQ(scenes_, std::vector<std::string>{"Settings"});
    EXPECT_EQ(director().runningScene()->mainLayerName(), "Settings");
    // A scene without a layer has no layer name to give and answers "Scene".
    EXPECT_EQ(Scene::create()->mainLayerName(), "Scene");
}

TEST_F(DirectorTest, SlideInFromTopEntersAtOnceSlidesHalfASecondThenTheOldSceneExits) {
    const float height = director().windowSize().height;
    scene_->add(std::make_unique<Recorder>("old", &log_));
    auto next = sceneWith(std::make_unique<NamedLayer>("Game7"));
    next->add(std::make_unique<Recorder>("new", &log_));
    // Stays valid for the whole test: the transition holds the scene while it slides, and the
    // director runs that same object afterwards.
    Scene* in = next.get();
    log_.clear();
    director().replaceScene(slideInFromTop(0.5f, std::move(next)));
    director().step();
    EXPECT_EQ(log_, std::vector<std::string>{"enter new"});  // entered at once, the old one stays
    EXPECT_EQ(scenes_, std::vector<std::string>{"Game7"});
    EXPECT_TRUE(scene_->isRunning());
    // The step that enters the scene also moves it by one frame. A frame is 16667 us, so 0.016667
    // / 0.5 = 0.033 of the way is done and the scene stands at about 96.7 % of the height.
    EXPECT_NEAR(in->position().y, height * (1 - toSeconds(kFrame) / 0.5f), 0.01f);
    EXPECT_EQ(in->position().x, 0);
    EXPECT_EQ(scene_->position(), (Vec2{0, 0}));  // the old scene does not move

    float last = in->position().y;
    // Counts from 2 because one step was taken above. After the 29th, 29 * 16667 = 483343 us have
    // passed, less than half a second, so the scene is still above its place.
    for (int frame = 2; frame < 30; ++frame) {
        director().step();
        EXPECT_LT(in->position().y, last);
        last = in->position().y;
    }
    EXPECT_GT(in->position().y, 0);
    EXPECT_TRUE(scene_->isRunning());
    EXPECT_EQ(log_, std::vector<std::string>{"enter new"});
    // 30 * 16667 = 500010 us, just past the duration, so this step ends the slide.
    director().step();  // 30 frames reach 0.5 s
    EXPECT_EQ(in->position(), (Vec2{0, 0}));
    EXPECT_EQ(director().runningScene(), in);
    // "enter new" stands here once: the end of the slide makes the scene the running one without
    // entering it again.
    EXPECT_EQ(log_, (std::vector<std::string>{"enter new", "exit old", "gone old"}));
    EXPECT_EQ(scenes_, std::vector<std::string>{"Game7"});  // heard once, when it entered
    EXPECT_TRUE(in->isRunning());
    EXPECT_EQ(in->zOrder(), 0) << "it runs as a scene run directly does, and dumps the same";
}

TEST_F(DirectorTest, ASlideCutShortByAnotherHandsOverTheSceneThatWasComingIn) {
    scene_->add(std::make_unique<Recorder>("a", &log_));
    auto b = sceneWith(std::make_unique<NamedLayer>("B"));
    b->add(std::make_unique<Recorder>("b", &log_));
    Scene* bRaw = b.get();
    auto c = sceneWith(std::make_unique<NamedLayer>("C"));
    c->add(std::make_unique<Recorder>("c", &log_));
    Scene* cRaw = c.get();
    log_.clear();
    director().replaceScene(slideInFromTop(0.5f, std::move(b)));
    frames(10);
    // Comes a third of the way into B's slide, while scene a has not yet exited.
    director().replaceScene(slideInFromTop(0.5f, std::move(c)));
    director().step();
    // The first slide is brought to its end before the second starts: a exits and b takes its
    // place as the outgoing scene, then c enters. Scene a is destroyed last, and b keeps running
    // under the new slide.
    EXPECT_EQ(log_, (std::vector<std::string>{"enter b", "exit a", "enter c", "gone a"}));
    EXPECT_TRUE(bRaw->isRunning());
    // With the step above this makes the 30 frames that C's slide needs.
    frames(29);
    EXPECT_EQ(director().runningScene(), cRaw);
    EXPECT_EQ(log_.back(), "gone b");
    EXPECT_EQ(scenes_, (std::vector<std::string>{"B", "C"}));
    // Touches work again once the last slide has ended.
    std::vector<std::string> touches;
    cRaw->add(std::make_unique<TouchLog>(&touches));
    director().touchBegan(1, {5, 5});
    director().step();
    EXPECT_EQ(touches, std::vector<std::string>{"began"});
}

TEST_F(DirectorTest, NoTouchesReachEitherSceneDuringTheSlide) {
    std::vector<std::string> oldTouches, newTouches;
    scene_->add(std::make_unique<TouchLog>(&oldTouches));
    // Puts a finger down on the old scene before the slide, so that there is a held touch to
    // cancel.
    director().touchBegan(1, {10, 10});
    director().step();
    ASSERT_EQ(oldTouches, std::vector<std::string>{"began"});

    director().replaceScene(slideInFromTop(0.5f, sceneWith(std::make_unique<TouchLog>(&newTouches))));
    director().step();
    EXPECT_EQ(oldTouches, (std::vector<std::string>{"began", "cancelled"}));  // the held finger lets go
    // Together with the step above these 29 make the full slide. Even the tap handed in before the
    // 30th step, the one that ends the slide, is expected to go unheard.
    for (int frame = 1; frame < 30; ++frame) {
        director().touchBegan(2, {500, 300});
        director().touchEnded(2, {500, 300});
        director().step();
    }
    EXPECT_TRUE(newTouches.empty());
    // Still the two lines from before the loop, so the taps didn't reach the outgoing scene
    // either.
    EXPECT_EQ(oldTouches.size(), 2u);
    director().touchBegan(3, {500, 300});
    director().touchEnded(3, {500, 300});
    director().step();
    EXPECT_EQ(newTouches, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DirectorTest, PauseStopsTheClockForTimersAndActionsAndResumeGoesOn) {
    Node* n = scene_->add(std::make_unique<Node>());
    int fired = 0;
    n->scheduleOnce(
        "t", [&](float) { ++fired; }, 0.2f);
    n->runAction(moveBy(0.5f, {100, 0}));
    // Six frames are 100002 us, half of the timer's 0.2 s and a fifth of the move.
    frames(6);
    director().pause();
    Vec2 at = n->position();
    Micros time = director().time();
    frames(100);
    EXPECT_EQ(n->position(), at);
    EXPECT_EQ(director().time(), time);
    EXPECT_EQ(fired, 0);
    // -1 means that nothing is waiting. While paused, the pending timer and the running move don't
    // count as work to wake up for.
    EXPECT_EQ(director().nextTimerDue(), -1);
    director().resume();
    // Twelve unpaused frames are 200004 us, just past the timer's 0.2 s. If the 100 paused frames
    // had counted, it would have fired long before.
    frames(6);
    EXPECT_EQ(fired, 1);
    // Brings the unpaused frames to 30, or 500010 us, so the move of 0.5 s ends exactly on its
    // target.
    frames(18);
    EXPECT_EQ(n->position().x, 100);
}

TEST_F(DirectorTest, SceneChangeAndInputStillHappenWhilePaused) {
    std::vector<std::string> touches;
    director().pause();
    director().replaceScene(sceneWith(std::make_unique<TouchLog>(&touches)));
    // Handed in while the old scene still runs. The step changes the scene before it delivers
    // input, so the new layer is the one that hears it.
    director().touchBegan(1, {5, 5});
    director().step();
    EXPECT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(touches, std::vector<std::string>{"began"});
}

TEST_F(DirectorTest, GoingToTheBackgroundCancelsTheHeldTouch) {
    // As on a phone: the finger that held a button when the game left the screen does not press
    // it when the game comes back and the mouse button or finger is lifted at last.
    std::vector<std::string> touches;
    director().replaceScene(sceneWith(std::make_unique<TouchLog>(&touches)));
    director().touchBegan(1, {5, 5});
    director().step();
    director().pause();
    // Checked without a step in between: pause() itself delivers the cancellation, because the
    // loop may not step again while in the background.
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "cancelled"}));
    director().resume();
    // The same finger as before. Its touch has already been cancelled, so neither the move nor the
    // end may reach the layer.
    director().touchMoved(1, {6, 6});
    director().touchEnded(1, {6, 6});
    director().step();
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "cancelled"}));
    director().touchBegan(1, {5, 5});
    director().step();
    EXPECT_EQ(touches.back(), "began") << "a new touch is heard again";
}

TEST_F(DirectorTest, AFrameDeliversInputThenActionsThenTimers) {
    std::vector<std::string> order;
    class Probe : public Layer {
      public:
        explicit Probe(std::vector<std::string>* order) : order_(order) { setTouchEnabled(true); }
        bool onTouchBegan(const Touch&) override {
            order_->push_back("input");
            return true;
        }

      private:
        std::vector<std::string>* order_;
    };
    Node* probe = scene_->add(std::make_unique<Probe>(&order));
    // The timer, the action and the touch are asked for in the reverse of the expected order,
    // which shows that the frame sets the order and not the sequence of calls.
    probe->scheduleOnce(
        "timer", [&](float) { order.push_back("timer"); }, 0);
    probe->runAction(callFunc([&] { order.push_back("action"); }));
    director().touchBegan(1, {1, 1});
    EXPECT_TRUE(order.empty());  // input waits for the frame
    director().step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "timer"}));
}

TEST_F(DirectorTest, BackKeyReachesNodesThatEnabledItAtTheNextFrame) {
    class Back : public Layer {
      public:
        explicit Back(int* count) : count_(count) {}
        void onBackKey() override { ++*count_; }

      private:
        int* count_;
    };
    int on = 0, off = 0;
    // Overriding onBackKey is not enough to hear the key. The second node overrides it too but
    // isn't enabled, and its count must stay 0.
    scene_->add(std::make_unique<Back>(&on))->setBackKeyEnabled(true);
    scene_->add(std::make_unique<Back>(&off));
    // The key is kept for the next frame as touches are, so the count is still 0 right after this
    // call.
    director().backKey();
    EXPECT_EQ(on, 0);
    director().step();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
}

TEST_F(DirectorTest, NextTimerDueWakesTheIdleLoopForWaitingWork) {
    // The answer is the time the window loop may sleep: -1 with nothing waiting, one frame while
    // an action runs, and 0 once input is queued, which needs a step right away.
    EXPECT_EQ(director().nextTimerDue(), -1);
    scene_->runAction(delay(2));
    EXPECT_EQ(director().nextTimerDue(), kFrame);  // actions are stepped every frame
    director().touchBegan(1, {1, 1});
    EXPECT_EQ(director().nextTimerDue(), 0);
}

TEST_F(DirectorTest, ANodeDestroyedAfterTheDirectorBuildsNoNewOne) {
    // As a static list destroyed at exit would: the node outlives the director it ran under.
    auto node = std::make_unique<Node>();
    // Leaves the node with an unfinished action, so its destructor has something to clean up when
    // no director exists any more.
    node->runAction(delay(2));
    Director::reset();
    node.reset();
    // current() can be asked without a director and gives null, where get() would end the program.
    // TearDown resets once more after this, so a reset without a director has to work too.
    EXPECT_EQ(Director::current(), nullptr);
}

// A layer that notes where, in its own units, each touch began.
class PointLog : public Layer {
  public:
    explicit PointLog(std::vector<Vec2>* points) : points_(points) { setTouchEnabled(true); }
    bool onTouchBegan(const Touch& t) override {
        // Turns the window position into the layer's own units, which undoes the scale and offset
        // the director gives a screen shown in a window of another size.
        points_->push_back(convertToNodeSpace(t.location));
        return true;
    }

  private:
    std::vector<Vec2>* points_;
};

// A screen made again when the window changes: each making is counted.
std::unique_ptr<Scene> remadeScreen(int* made) {
    ++*made;
    auto scene = sceneWith(std::make_unique<NamedLayer>("Menu"));
    // The function makes its scene through remadeScreen again, so each remade screen carries a
    // remake function of its own and can follow the next resize as well.
    scene->setRemake([made] { return remadeScreen(made); });
    return scene;
}

TEST_F(DirectorTest, ANewWindowSizeMakesAScreenAgainThatCanBeMadeAgain) {
    director().setWindowSize({1024, 640});
    int made = 0;
    director().replaceScene(remadeScreen(&made));
    director().step();
    Scene* first = director().runningScene();
    director().setWindowSize({640, 1024});
    EXPECT_EQ(made, 2) << "made for the new window at once";
    director().step();
    Scene* again = director().runningScene();
    // The new scene is made while the first still exists, so the two addresses cannot coincide by
    // chance.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->contentSize(), (Size{640, 1024}));
    EXPECT_EQ(again->scale(), 1);
    EXPECT_EQ(scenes_, (std::vector<std::string>{"Menu", "Menu"}));
    director().setWindowSize({640, 1024});  // the same size again changes nothing
    director().step();
    EXPECT_EQ(director().runningScene(), again);
    EXPECT_EQ(made, 2);

    // Asked for before the window changed, it runs made for the window it runs in.
    director().replaceScene(remadeScreen(&made));
    // The waiting scene was the third made, for 640 x 1024, and is dropped for a fourth made for
    // 800 x 600. The count of 4 also shows that the screen being replaced was not made again.
    director().setWindowSize({800, 600});
    director().step();
    EXPECT_EQ(made, 4);
    EXPECT_EQ(director().runningScene()->contentSize(), (Size{800, 600}));
    EXPECT_EQ(scenes_.size(), 3u) << "the stale one never ran";
}

TEST_F(DirectorTest, AScreenThatCannotBeMadeAgainIsShownWholeScaledAndCentredAndTouchedWhereItIsSeen) {
    director().setWindowSize({1000, 500});
    std::vector<Vec2> points;
    director().replaceScene(sceneWith(std::make_unique<PointLog>(&points)));
    director().step();
    Scene* shown = director().runningScene();
    director().setWindowSize({500, 500});  // half as wide: half the scale, bars above and below
    EXPECT_EQ(shown->contentSize(), (Size{1000, 500}));
    // The smaller of 500 / 1000 and 500 / 500 is taken, so the whole screen fits. It is then 500 x
    // 250, and the 250 left over in height are split into two bars of 125.
    EXPECT_FLOAT_EQ(shown->scale(), 0.5f);
    EXPECT_EQ(shown->position(), (Vec2{0, 125}));
    EXPECT_TRUE(director().needsRedraw());
    director().touchBegan(1, {250, 250});  // the middle of the window is the middle of the screen
    director().step();
    EXPECT_EQ(director().runningScene(), shown);
    ASSERT_EQ(points.size(), 1u);
    // Traced back through the offset and the scale: (250 - 0) / 0.5 = 500 and (250 - 125) / 0.5 =
    // 250.
    EXPECT_NEAR(points[0].x, 500, 1e-3f);
    EXPECT_NEAR(points[0].y, 250, 1e-3f);
    director().setWindowSize({1000, 500});  // back to its own size: as it was made
    EXPECT_EQ(shown->scale(), 1);
    EXPECT_EQ(shown->position(), (Vec2{0, 0}));
}

TEST_F(DirectorTest, ASlideOnAResizedWindowIsScaledWholeAndItsScreenIsMadeAgainWhenItEnds) {
    director().setWindowSize({1000, 500});
    int made = 0;
    auto next = remadeScreen(&made);
    Scene* in = next.get();
    director().replaceScene(slideInFromTop(0.5f, std::move(next)));
    frames(10);
    Scene* slide = director().runningScene();
    director().setWindowSize({2000, 2000});
    // The running scene is the transition here, and it is scaled as a whole: the smaller of 2000 /
    // 1000 and 2000 / 500 is 2. That makes it 2000 x 1000, with (2000 - 1000) / 2 = 500 left
    // below.
    EXPECT_FLOAT_EQ(slide->scale(), 2);
    EXPECT_EQ(slide->position(), (Vec2{0, 500}));
    frames(10);
    // Twenty frames are two thirds of the slide, so y is near 500 / 3 = 167 in the slide's own
    // units, whatever the window's new height.
    EXPECT_GT(in->position().y, 0);
    EXPECT_LT(in->position().y, 500) << "it slides over the height it was made for";
    frames(10);
    EXPECT_EQ(made, 2) << "made again as the slide ended";
    // The remade screen, like any replacement, starts running at the following step.
    director().step();
    EXPECT_NE(director().runningScene(), in);
    EXPECT_EQ(director().runningScene()->contentSize(), (Size{2000, 2000}));
    EXPECT_EQ(director().runningScene()->scale(), 1);
}

TEST(DirectorStart, NothingMakesADirectorButStart) {
    // This test has no fixture, so it clears the director itself, here and at its end.
    Director::reset();
    Layer lone;  // a layer made without a director has no size and makes none
    EXPECT_EQ(lone.contentSize().width, 0);
    EXPECT_EQ(Director::current(), nullptr);
    // The death check runs its statement in a child process, so this process goes on without a
    // director.
    EXPECT_DEATH(Director::get(), "asked for before it was started");

    Director& first = Director::start();
    first.setWindowSize({300, 200});
    EXPECT_EQ(Layer().contentSize().width, 300);
    // Replaces the first director, so the reference to it must not be used from here on. The width
    // is back at the default of 1280 instead of 300.
    Director& fresh = Director::start();  // a fresh one: the old one's settings are gone
    EXPECT_EQ(&Director::get(), &fresh);
    EXPECT_EQ(fresh.windowSize().width, 1280);
    Director::reset();
}

}  // namespace
}  // namespace enginetest
