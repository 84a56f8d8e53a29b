// Touch dispatch: who is asked first (priority, then the one drawn on top), claiming, swallowing,
// and that only claimants hear the rest of a touch.
#include "engine/input/touch.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Notes every event as "name phase"; claims when told to.
class Handler : public Node {
  public:
    // The log is borrowed and shared by the handlers of a test, so it shows their order among each
    // other; it must outlive them.
    Handler(std::string name, std::vector<std::string>* log, bool claims)
        : name_(std::move(name)), log_(log), claims_(claims) {}
    bool onTouchBegan(const Touch&) override {
        // Noted before the answer is given, so a handler that declines still shows that it was
        // asked.
        log_->push_back(name_ + " began");
        return claims_;
    }
    void onTouchMoved(const Touch&) override { log_->push_back(name_ + " moved"); }
    void onTouchEnded(const Touch&) override { log_->push_back(name_ + " ended"); }
    void onTouchCancelled(const Touch&) override { log_->push_back(name_ + " cancelled"); }

  private:
    std::string name_;
    std::vector<std::string>* log_;
    bool claims_;
};

class TouchTest : public EngineTest {
  protected:
    // Adds a handler to the given parent, or to the scene when there is none. The parent owns it;
    // the pointer returned is only borrowed. z sets the drawing order, which decides between equal
    // priorities.
    Handler* handler(const std::string& name, int priority, bool claims, bool swallow, Node* parent = nullptr,
                     int z = 0) {
        auto* h = (parent ? parent : scene_)->add(std::make_unique<Handler>(name, &log_, claims), z);
        h->setTouchEnabled(true, priority, swallow);
        return h;
    }
    void touch(int id = 1) {
        director().touchBegan(id, {10, 10});
        director().touchMoved(id, {20, 10});
        director().touchEnded(id, {30, 10});
        // The step comes before any test reads the log.
        director().step();
    }
};

TEST_F(TouchTest, LowerPriorityIsAskedFirstAndAClaimantThatSwallowsHidesTheTouch) {
    // Added in neither rising nor falling order of priority, so insertion order cannot give the
    // expected result by chance.
    handler("layer", 0, true, true);
    handler("menu", kMenuTouchPriority, true, true);
    handler("late", 5, true, true);
    touch();
    EXPECT_EQ(log_, (std::vector<std::string>{"menu began", "menu moved", "menu ended"}));
}

TEST_F(TouchTest, AmongEqualPrioritiesTheOneDrawnOnTopIsAskedFirst) {
    // Despite the names, back has z 1 and front has z 0, so what hangs under back is drawn later
    // and asked first.
    Node* back = scene_->add(std::make_unique<Node>(), 1);
    Node* front = scene_->add(std::make_unique<Node>(), 0);
    handler("in front, high z", 0, false, true, back);
    handler("child above parent", 0, false, true, front, 2);
    // Same z as its sibling above, so the later one is drawn on top and asked before it.
    handler("inserted later", 0, false, true, front, 2);
    // A negative z draws it behind its own parent, so it is asked last.
    handler("below parent", 0, false, true, front, -1);
    // The parent takes part too but notes nothing; the touch still reaches the child below it.
    front->setTouchEnabled(true);
    // They all decline, so one began asks them all: swallowing counts only for a handler that
    // claims.
    director().touchBegan(1, {0, 0});
    director().step();
    EXPECT_EQ(log_, (std::vector<std::string>{"in front, high z began", "inserted later began",
                                              "child above parent began", "below parent began"}));
}

TEST_F(TouchTest, OnlyClaimantsHearTheRestAndANonSwallowingClaimantLetsOthersAsk) {
    // The watcher claims at -10 without swallowing, so asking goes on; the claim at 0 swallows, so
    // priority 10 is not reached. Moves and ends then go to the two claimants in the order they
    // were asked.
    handler("watcher", -10, true, false);
    handler("declines", -5, false, true);
    handler("claims", 0, true, true);
    handler("never asked", 10, true, true);
    touch();
    EXPECT_EQ(log_,
              (std::vector<std::string>{"watcher began", "declines began", "claims began", "watcher moved",
                                        "claims moved", "watcher ended", "claims ended"}));
}

TEST_F(TouchTest, CancelGoesToTheClaimantOnlyAndEndsTheTouch) {
    handler("claims", 0, true, true);
    handler("below", 1, true, true);
    director().touchBegan(4, {1, 1});
    director().touchCancelled(4);
    director().touchMoved(4, {2, 2});  // after the end nobody hears of it
    director().step();
    EXPECT_EQ(log_, (std::vector<std::string>{"claims began", "claims cancelled"}));
}

TEST_F(TouchTest, FingersAreClaimedSeparately) {
    handler("claims", 0, true, true);
    director().touchBegan(1, {1, 1});
    // One handler claims both fingers. Finger 2 ends first, and finger 1 must still deliver its
    // move afterwards.
    director().touchBegan(2, {2, 2});
    director().touchEnded(2, {2, 2});
    director().touchMoved(1, {3, 3});
    director().step();
    EXPECT_EQ(log_,
              (std::vector<std::string>{"claims began", "claims began", "claims ended", "claims moved"}));
}

TEST_F(TouchTest, HandlersOffTheStageOrDisabledHearNothing) {
    // Enabled but not added to the scene, so only its absence from the stage keeps it silent.
    auto loose = std::make_unique<Handler>("loose", &log_, true);
    loose->setTouchEnabled(true);
    Handler* off = handler("off", 0, true, true);
    off->setTouchEnabled(false);
    touch();
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchTest, ClaimantRemovedDuringATouchHearsNoMoreOfIt) {
    Handler* gone = handler("gone", 0, true, false);
    handler("stays", 1, true, true);
    director().touchBegan(1, {1, 1});
    // Both claims are made before the removal, so what is tested is a claimant lost in the middle
    // of a touch.
    director().step();
    // The pointer is not used after this, as the scene no longer keeps the node.
    gone->removeFromParent();
    director().touchMoved(1, {2, 2});
    director().touchEnded(1, {3, 3});
    director().step();
    EXPECT_EQ(log_, (std::vector<std::string>{"gone began", "stays began", "stays moved", "stays ended"}));
}

TEST_F(TouchTest, TouchCarriesItsStartAndPreviousLocation) {
    class Where : public Node {
      public:
        explicit Where(std::vector<Touch>* seen) : seen_(seen) { setTouchEnabled(true); }
        bool onTouchBegan(const Touch& t) override {
            seen_->push_back(t);
            return true;
        }
        void onTouchMoved(const Touch& t) override { seen_->push_back(t); }
        void onTouchEnded(const Touch& t) override { seen_->push_back(t); }

      private:
        // Touches are kept as copies, so each entry holds the values of its own event.
        std::vector<Touch>* seen_;
    };
    std::vector<Touch> seen;
    scene_->add(std::make_unique<Where>(&seen));
    director().touchBegan(1, {10, 20});
    director().touchMoved(1, {15, 25});
    director().touchEnded(1, {30, 40});
    director().step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].location, (Vec2{30, 40}));
    // Previous is where the move left the finger, (15, 25), while start stays at the first
    // contact, (10, 20).
    EXPECT_EQ(seen[2].previous, (Vec2{15, 25}));
    EXPECT_EQ(seen[2].start, (Vec2{10, 20}));
}

}  // namespace
}  // namespace enginetest
