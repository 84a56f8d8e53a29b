// Nodes: life-cycle order, removal that waits for the end of the frame, transforms and bounding
// boxes, the drawing order with opacity and culling, the dirty flag of the idle loop, and the dump.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/dump.h"
#include "engine/gfx/renderer.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using NodeTest = EngineTest;

// The tree is a with children b and d, and c under b. Entering goes down from the parent, while
// leaving finishes each branch before its parent, so c and b go before d, and a comes last.
TEST_F(NodeTest, EnterRunsParentFirstAndExitRunsChildrenFirst) {
    std::vector<std::string>& log = log_;
    auto a = std::make_unique<Recorder>("a", &log);
    auto* b = a->add(std::make_unique<Recorder>("b", &log));
    b->add(std::make_unique<Recorder>("c", &log));
    a->add(std::make_unique<Recorder>("d", &log));
    EXPECT_TRUE(log.empty());  // nothing enters before it joins a running scene
    Node* raw = scene_->addChild(std::move(a));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "enter d"}));
    EXPECT_TRUE(b->isRunning());
    log.clear();
    raw->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit b", "exit d", "exit a"}));
    EXPECT_FALSE(b->isRunning());
    log.clear();
    // Removal has only logged the exits so far; the destructors wait for the end of this step.
    // They log parent first, since a node's own destructor body runs before the children it owns
    // are released.
    director().step();
    EXPECT_EQ(log, (std::vector<std::string>{"gone a", "gone b", "gone c", "gone d"}));
}

TEST_F(NodeTest, ChildAddedToARunningNodeEntersAtOnce) {
    // The log belongs to the fixture because this node is still in the scene when the test body
    // returns. A local vector would be gone by the time the node logs its exit and destruction.
    std::vector<std::string>& log = log_;
    Node* parent = scene_->add(std::make_unique<Node>());
    parent->add(std::make_unique<Recorder>("late", &log));
    EXPECT_EQ(log, std::vector<std::string>{"enter late"});
}

TEST_F(NodeTest, RemovedNodeLeavesAtOnceAndIsDestroyedAfterTheFrame) {
    std::vector<std::string>& log = log_;
    auto* n = scene_->add(std::make_unique<Recorder>("n", &log));
    bool stillThere = false;
    // With a delay of 0 the callback fires in the next step, so the single step below covers both
    // the callback and the destruction that follows it. The node pointer is captured by value, the
    // flag and the log by reference.
    n->scheduleOnce(
        "bye",
        [&, n](float) {
            n->removeFromParent();
            // The callback still runs on its node: it is off the stage but alive.
            stillThere = !n->isRunning() && n->name() == "n";
            log.push_back("callback done");
        },
        0);
    director().step();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(log, (std::vector<std::string>{"enter n", "exit n", "callback done", "gone n"}));
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(NodeTest, RemoveAllChildrenAndChildByTag) {
    // The second argument is the z order and the third the tag.
    scene_->add(std::make_unique<Node>(), 0, 7);
    Node* tagged = scene_->add(std::make_unique<Node>(), 0, 9);
    EXPECT_EQ(scene_->childByTag(9), tagged);
    EXPECT_EQ(scene_->childByTag(3), nullptr);
    // The list of children is emptied at once, but the nodes live until the step at the end, which
    // is why tagged may still be asked whether it is running.
    scene_->removeAllChildren();
    EXPECT_TRUE(scene_->children().empty());
    EXPECT_FALSE(tagged->isRunning());  // alive until the frame ends
    director().step();
}

TEST_F(NodeTest, LayersAndScenesFillTheWindow) {
    // The size must be set before the layer is created, as the layer takes its content size from
    // the window.
    director().setWindowSize({800, 600});
    EXPECT_EQ(Layer::create()->contentSize(), (Size{800, 600}));
    EXPECT_EQ(Scene::create()->anchorPoint(), (Vec2{0, 0}));
}

// Compares with a small tolerance because rotation goes through sines and cosines, which are not
// exact in floating point.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(NodeTest, WorldTransformGoesThroughAnchorScaleRotationAndParents) {
    Node* parent = scene_->add(std::make_unique<Node>());
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = parent->add(std::make_unique<Node>());
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    // The anchor sits at the position: the child's centre is at (10, 0) in the parent.
    expectNear(child->convertToWorldSpace({10, 5}), {120, 50});
    expectNear(child->convertToWorldSpace({0, 0}), {100, 40});
    // Clockwise rotation with y up: the child's right-hand side turns downwards.
    parent->setRotation(90);
    // The child's centre is (20, 0) from the parent after scaling. A clockwise quarter turn makes
    // that (0, -20), and adding (100, 50) gives (100, 30).
    expectNear(child->convertToWorldSpace({10, 5}), {100, 30});
    // Going to the world and back must return the same point, which checks the inverse with scale,
    // rotation and anchor all in play.
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace({3, 4})), {3, 4});
}

TEST_F(NodeTest, BoundingBoxIsTheContentRectInTheParentsSpace) {
    Node* n = scene_->add(std::make_unique<Node>());
    n->setContentSize({100, 40});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(300, 200);
    n->setScaleX(0.5f);
    n->setScaleY(2);
    Rect box = n->boundingBox();
    // Scaling works around the anchor in the middle. The width is 100 * 0.5 = 50, so x runs from
    // 275 to 325; the height is 40 * 2 = 80, so y runs from 160 to 240. The two points below lie
    // just inside the top left corner and just outside the left edge.
    EXPECT_FLOAT_EQ(box.x, 275);
    EXPECT_FLOAT_EQ(box.y, 160);
    EXPECT_FLOAT_EQ(box.width, 50);
    EXPECT_FLOAT_EQ(box.height, 80);
    EXPECT_TRUE(box.contains({276, 239}));
    EXPECT_FALSE(box.contains({274, 200}));
}

// Draws nothing but notes its name and inherited opacity.
class Painted : public Node {
  public:
    Painted(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void draw(Renderer&, const Transform& toWindow, float opacity) override {
        char buf[96];
        // One line holds the name, the opacity to two decimals and the origin in window space, so
        // a single comparison of the log checks order, inherited opacity and transform together.
        std::snprintf(buf, sizeof buf, "%s %.2f @%g,%g", name_.c_str(), opacity, toWindow.tx, toWindow.ty);
        log_->push_back(buf);
    }

  private:
    std::string name_;
    std::vector<std::string>* log_;
};

TEST_F(NodeTest, DrawingGoesByZThenInsertionWithOpacityMultipliedAndHiddenBranchesSkipped) {
    // A local log is enough here because these nodes write only while being drawn, and no drawing
    // happens after the test body.
    std::vector<std::string> log;
    auto* root = scene_->add(std::make_unique<Painted>("root", &log));
    root->setOpacity(128);
    root->setPosition(10, 20);
    // Added first but with the highest z, so that insertion order alone would give the wrong
    // result.
    root->add(std::make_unique<Painted>("top", &log), 5);
    root->add(std::make_unique<Painted>("first", &log), 0);
    root->add(std::make_unique<Painted>("below", &log), -1);
    auto* second = root->add(std::make_unique<Painted>("second", &log), 0);
    second->setOpacity(128);
    auto* hidden = root->add(std::make_unique<Painted>("hidden", &log), 1);
    hidden->add(std::make_unique<Painted>("inside hidden", &log));
    hidden->setVisible(false);
    second->setPosition(1, 2);
    NullRenderer renderer;
    director().draw(renderer);
    // A child with negative z comes before its own parent, the others after it, and equal z keeps
    // insertion order. Opacity 128 is 128 / 255, about 0.50, and second multiplies its own by the
    // root's to about 0.25. Its position (1, 2) adds to the root's (10, 20). Neither hidden nor
    // the visible child inside it appears.
    EXPECT_EQ(log, (std::vector<std::string>{"below 0.50 @10,20", "root 0.50 @10,20", "first 0.50 @10,20",
                                             "second 0.25 @11,22", "top 0.50 @10,20"}));
    EXPECT_EQ(renderer.framesDrawn(), 1u);

    log.clear();
    // 9 is above top's 5, so the new z order must take effect at the next draw, moving second from
    // the middle to the end.
    second->setZOrder(9);
    director().draw(renderer);
    EXPECT_EQ(log.back(), "second 0.25 @11,22");
}

struct DirtyCase {
    const char* name;
    std::function<void(Node&)> same;     // sets what the node already has
    std::function<void(Node&)> changed;  // really changes it
};

// The values in the same column must match the state the loop gives each node: position (5, 6) and
// the defaults for all the rest. Changing a default or the start position means changing the table
// too. The last two rows have no neutral form, so theirs does nothing.
TEST_F(NodeTest, SettersMarkTheFrameDirtyOnlyWhenAValueReallyChanges) {
    const DirtyCase cases[] = {
        {"position", [](Node& n) { n.setPosition(5, 6); }, [](Node& n) { n.setPosition(5, 7); }},
        {"scale", [](Node& n) { n.setScale(1); }, [](Node& n) { n.setScale(1.5f); }},
        {"scaleX", [](Node& n) { n.setScaleX(1); }, [](Node& n) { n.setScaleX(0.5f); }},
        {"rotation", [](Node& n) { n.setRotation(0); }, [](Node& n) { n.setRotation(10); }},
        {"visible", [](Node& n) { n.setVisible(true); }, [](Node& n) { n.setVisible(false); }},
        {"opacity", [](Node& n) { n.setOpacity(255); }, [](Node& n) { n.setOpacity(254); }},
        {"color",
         [](Node& n) {
             n.setColor({255, 255, 255});
         },
         [](Node& n) {
             n.setColor({255, 0, 0});
         }},
        {"content",
         [](Node& n) {
             n.setContentSize({0, 0});
         },
         [](Node& n) {
             n.setContentSize({4, 4});
         }},
        {"anchor",
         [](Node& n) {
             n.setAnchorPoint({0, 0});
         },
         [](Node& n) {
             n.setAnchorPoint({0.5f, 0.5f});
         }},
        {"z", [](Node& n) { n.setZOrder(0); }, [](Node& n) { n.setZOrder(3); }},
        {"child added", [](Node&) {}, [](Node& n) { n.addChild(std::make_unique<Node>()); }},
        {"removed", [](Node&) {}, [](Node& n) { n.removeFromParent(); }},
    };
    NullRenderer renderer;
    for (const DirtyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = scene_->add(std::make_unique<Node>());
        n->setPosition(5, 6);
        director().step();
        // Adding and placing the node has dirtied the frame; drawing clears the flag, so each case
        // starts from a known idle state.
        director().draw(renderer);
        EXPECT_FALSE(director().needsRedraw());
        c.same(*n);
        director().step();
        EXPECT_FALSE(director().needsRedraw());
        c.changed(*n);
        // No step comes between the change and this check: the setter has to raise the flag
        // itself, at once.
        EXPECT_TRUE(director().needsRedraw());
        director().draw(renderer);
        EXPECT_FALSE(director().needsRedraw());
    }
}

TEST_F(NodeTest, IdleFramesNeedNoDrawingWhileActionsChangeNothing) {
    NullRenderer renderer;
    Node* n = scene_->add(std::make_unique<Node>());
    n->setVisible(false);
    // A hint that blinks: only the two switches need a frame.
    n->runAction(sequence(delay(0.5f), show(), delay(0.5f), hide(), delay(0.5f)));
    // Clears the flag left by adding and hiding the node, which would otherwise count as an extra
    // frame below.
    director().draw(renderer);
    int drawn = 0;
    for (int i = 0; i < 120; ++i) {
        director().step();
        if (director().needsRedraw()) {
            director().draw(renderer);
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 2);

    // The sequence has left the node hidden, yet its changing position still marks each frame
    // dirty.
    n->runAction(moveBy(0.5f, {100, 0}));
    drawn = 0;
    for (int i = 0; i < 30; ++i) {
        director().step();
        if (director().needsRedraw()) {
            director().draw(renderer);
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 30);  // a moving node is drawn every frame
}

TEST_F(NodeTest, ChangesOffTheStageDoNotDirtyTheFrame) {
    NullRenderer renderer;
    director().draw(renderer);
    auto loose = std::make_unique<Node>();
    // The node has no parent and is not in the scene, so real changes to it must leave the freshly
    // drawn frame valid.
    loose->setPosition(40, 40);
    loose->setOpacity(3);
    EXPECT_FALSE(director().needsRedraw());
}

TEST_F(NodeTest, DumpListsTheCommonFieldsInOrderAndChildrenAsDrawn) {
    director().setWindowSize({1280, 720});
    Node* layer = scene_->add(Layer::create());
    layer->setPosition(128, 40);
    layer->setScale(0.5f);
    // Given the higher z but added first, so the dump must sort by drawing order to place it
    // second.
    Node* a = layer->add(std::make_unique<Node>(), 2, 11);
    a->setPosition(100, 200);
    a->setContentSize({30.25f, 4});
    a->setColor({10, 20, 30});
    layer->add(std::make_unique<Node>(), -1, 12);
    std::string json = dumpTree(*layer);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the dump begins with exactly these fields in this order.
    EXPECT_EQ(json.rfind(
                  R"({"type":"Layer","x":128,"y":40,"wx":128,"wy":40,"w":1280,"h":720,"sx":0.5,"sy":0.5,)"
                  R"("rot":0,"z":0,"tag":-1,"visible":true,"opacity":255,"color":[255,255,255],"children":[)",
                  0),
              0u);
    // The tag 12 child (z -1) comes before the tag 11 child (z 2); wx, wy go through the layer.
    auto first = json.find(R"("tag":12)");
    // The world position goes through the layer: 128 + 100 * 0.5 = 178 and 40 + 200 * 0.5 = 140.
    // The width stays 30.25 because w and h are the node's own content size, before the layer's
    // scale.
    auto second = json.find(R"({"type":"Node","x":100,"y":200,"wx":178,"wy":140,"w":30.25,"h":4,)");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(json.find(R"("color":[10,20,30])"), std::string::npos);
}

}  // namespace
}  // namespace enginetest
