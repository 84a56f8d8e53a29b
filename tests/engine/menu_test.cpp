// Menus as a child uses them: a touch starts on an enabled, visible item under the finger, moving
// changes the selection, lifting activates, and a disabled item is never activated.
#include "engine/input/menu.h"

#include <gtest/gtest.h>

#include "engine/core/dump.h"
#include "engine/input/touch.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

// A bare sprite with a content size and no image loaded is enough here, because the items take
// their touch area from the size of the picture.
std::unique_ptr<Sprite> picture(Size size) {
    auto s = std::make_unique<Sprite>();
    s->setContentSize(size);
    return s;
}

class MenuTest : public EngineTest {
  protected:
    // The base SetUp runs first because scene_ is used right after it. Clearing activated_ matters
    // because the table test further down calls SetUp again on the same fixture object, and a name
    // left from one case would spoil the count of the next.
    void SetUp() override {
        EngineTest::SetUp();
        activated_.clear();
        menu_ = scene_->add(Menu::create());
        // Two 100 x 100 buttons centred at (100, 100) and (300, 100), and a disabled one at (500, 100).
        a_ = item("a", {100, 100});
        b_ = item("b", {300, 100});
        off_ = item("off", {500, 100}, true);
        off_->setEnabled(false);
    }
    // The callback keeps its own copy of the name, so activated_ records which items fired and in
    // what order. The menu takes over the item through the move, and the returned pointer is only
    // a handle for the checks. Leaving out the disabled picture passes null for it.
    MenuItem* item(const std::string& name, Vec2 at, bool withDisabledPicture = false) {
        auto it = MenuItem::create(
            picture({100, 100}), picture({100, 100}), [this, name](MenuItem*) { activated_.push_back(name); },
            withDisabledPicture ? picture({100, 100}) : nullptr);
        it->setPosition(at);
        return menu_->addItem(std::move(it));
    }
    // These three helpers share touch id 1, so a down, its moves and its up form one gesture. Each
    // runs a frame after the touch call, so the checks that follow see the state after a full
    // step.
    void down(Vec2 p) {
        director().touchBegan(1, p);
        director().step();
    }
    void move(Vec2 p) {
        director().touchMoved(1, p);
        director().step();
    }
    void up(Vec2 p) {
        director().touchEnded(1, p);
        director().step();
    }

    // Handles into the scene tree, not owners. Each SetUp points them at new objects, and a test
    // that removes an item must not use its pointer once the frame has ended.
    Menu* menu_ = nullptr;
    MenuItem *a_ = nullptr, *b_ = nullptr, *off_ = nullptr;
    std::vector<std::string> activated_;
};

TEST_F(MenuTest, TapOnAnItemSelectsItWhileHeldAndActivatesItOnLift) {
    down({110, 90});
    EXPECT_TRUE(a_->isSelected());
    EXPECT_FALSE(a_->normalImage()->isVisible());
    EXPECT_TRUE(a_->selectedImage()->isVisible());
    EXPECT_TRUE(activated_.empty());
    frames(10);
    EXPECT_TRUE(a_->isSelected());  // readable every frame while the finger stays
    up({110, 90});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(a_->normalImage()->isVisible());
    EXPECT_EQ(activated_, std::vector<std::string>{"a"});
}

struct StartCase {
    const char* name;
    std::function<void(Scene&, Menu&, MenuItem& a)> setup;
    // True when the menu should take the touch: the item is then activated on lift and the layer
    // beneath hears nothing. False means the reverse.
    bool claims;
};

class MenuStart : public MenuTest {};

TEST_F(MenuStart, ATouchStartsOnlyOnAnEnabledVisibleItemOfAVisibleMenu) {
    const StartCase cases[] = {
        {"on the item", [](Scene&, Menu&, MenuItem&) {}, true},
        {"item disabled", [](Scene&, Menu&, MenuItem& a) { a.setEnabled(false); }, false},
        {"item hidden", [](Scene&, Menu&, MenuItem& a) { a.setVisible(false); }, false},
        {"menu hidden", [](Scene&, Menu& m, MenuItem&) { m.setVisible(false); }, false},
        {"menu disabled", [](Scene&, Menu& m, MenuItem&) { m.setEnabled(false); }, false},
        {"an ancestor hidden", [](Scene& s, Menu&, MenuItem&) { s.setVisible(false); }, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new scene and menu, since the setups hide or disable parts of them
        // and those changes would otherwise carry over into the next row.
        SetUp();
        int below = 0;
        class Below : public Layer {
          public:
            explicit Below(int* n) : n_(n) { setTouchEnabled(true); }
            // Counts the touch and claims it, as the incremented count is above zero. The counter
            // is declared inside the loop, so each case starts from 0, and TearDown runs before it
            // goes out of scope.
            bool onTouchBegan(const Touch&) override { return ++*n_ > 0; }

          private:
            int* n_;
        };
        scene_->add(std::make_unique<Below>(&below));
        c.setup(*scene_, *menu_, *a_);
        down({100, 100});
        up({100, 100});
        EXPECT_EQ(activated_.size(), c.claims ? 1u : 0u);
        EXPECT_EQ(below, c.claims ? 0 : 1);  // an unclaimed touch goes on to the layers
        TearDown();
    }
}

// The touch begins at x = 200, in the gap between a (50 to 150) and b (250 to 350). Lifting over
// the centre of a must not activate it, because the menu follows only a touch it claimed at the
// start.
TEST_F(MenuTest, TouchOutsideEveryItemIsNotClaimed) {
    down({200, 100});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_FALSE(b_->isSelected());
    up({100, 100});
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, OverlappingItemsGiveTheTouchToTheTopmost) {
    // This item covers x from 70 to 170 and a covers 50 to 150, so the touch at 140 lies in both.
    // The one added later is on top and wins.
    MenuItem* top = item("top", {120, 100});
    down({140, 100});
    EXPECT_TRUE(top->isSelected());
    EXPECT_FALSE(a_->isSelected());
    up({140, 100});
    EXPECT_EQ(activated_, std::vector<std::string>{"top"});
}

// What counts is the item under the finger at the lift, not the one where the touch began: it
// starts on a, crosses the gap at 200 and ends at (290, 120), off centre but still inside b.
TEST_F(MenuTest, MovingSelectsTheItemUnderTheFingerAndLiftingActivatesThatOne) {
    down({100, 100});
    move({300, 100});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(b_->isSelected());
    move({200, 100});  // between the buttons: nothing selected
    EXPECT_FALSE(a_->isSelected());
    EXPECT_FALSE(b_->isSelected());
    move({290, 120});
    EXPECT_TRUE(b_->isSelected());
    up({290, 120});
    EXPECT_EQ(activated_, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, LiftingBetweenItemsActivatesNothing) {
    down({100, 100});
    move({200, 100});
    up({200, 100});
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, ADisabledItemIsNeverSelectedNorActivated) {
    down({500, 100});
    up({500, 100});
    // The second gesture starts on b, so the menu does claim it. Sliding on to the disabled item
    // must then leave it unselected, and the lift there activates neither of them.
    down({300, 100});
    move({500, 100});
    EXPECT_FALSE(off_->isSelected());
    up({500, 100});
    EXPECT_TRUE(activated_.empty());
    EXPECT_TRUE(off_->disabledImage()->isVisible());
    EXPECT_FALSE(off_->normalImage()->isVisible());

    // Disabled while held.
    down({100, 100});
    // The touch was claimed while the item was enabled, so being enabled has to count again at the
    // lift. The direct call to activate() below shows that the item itself refuses too, without
    // any touch.
    a_->setEnabled(false);
    up({100, 100});
    EXPECT_TRUE(activated_.empty());
    a_->activate();
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, CancelUnselectsWithoutActivating) {
    down({100, 100});
    director().touchCancelled(1);
    director().step();
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, ItemRemovedWhileHeldIsNotActivated) {
    down({100, 100});
    a_->removeFromParent();
    // Removal only takes the item off the stage; these frames let it be destroyed, so a_ dangles
    // from here on. The lift must not reach it, and only activated_ may be checked.
    frames(2);  // the item is destroyed meanwhile
    up({100, 100});
    EXPECT_TRUE(activated_.empty());
}

TEST_F(MenuTest, SubclassesHearSelectedAndUnselected) {
    class Growing : public MenuItem {
      public:
        // Has a normal picture and nothing else, so the test also covers a lift on an item without
        // a callback.
        Growing() : MenuItem(picture({50, 50}), nullptr, nullptr, nullptr) {}
        void selected() override {
            // The base runs first and keeps the selected state and pictures in order; the override
            // only adds the scaling. Skipping it would break the isSelected() check below.
            MenuItem::selected();
            setScale(1.2f);
        }
        void unselected() override {
            MenuItem::unselected();
            setScale(1);
        }
    };
    auto* g = menu_->addItem(std::make_unique<Growing>());
    g->setPosition(700, 300);
    down({700, 300});
    EXPECT_FLOAT_EQ(g->scale(), 1.2f);
    EXPECT_TRUE(g->isSelected());
    EXPECT_TRUE(g->normalImage()->isVisible());  // no selected picture: the normal one stays
    up({700, 300});
    EXPECT_FLOAT_EQ(g->scale(), 1);
}

TEST_F(MenuTest, ItemTakesTheSizeOfItsNormalPictureAndItsCentreIsItsPosition) {
    EXPECT_EQ(a_->contentSize(), (Size{100, 100}));
    Rect box = a_->boundingBox();
    // The item is centred on (100, 100) and 100 wide and high, so its box starts at 100 - 50 = 50
    // on both axes.
    EXPECT_FLOAT_EQ(box.x, 50);
    EXPECT_FLOAT_EQ(box.y, 50);
    EXPECT_EQ(menu_->items().size(), 3u);
}

TEST_F(MenuTest, TheDumpShowsWhetherAnItemIsEnabledAndHeld) {
    down({100, 100});
    std::string held = dumpTree(*a_);
    EXPECT_NE(held.find(R"("type":"MenuItem")"), std::string::npos);
    // Searching for the fields as one string also fixes their order and that nothing comes between
    // them. The held item's children list is its pictures.
    EXPECT_NE(held.find(R"("enabled":true,"selected":true,"children":[)"), std::string::npos);
    EXPECT_NE(dumpTree(*off_).find(R"("enabled":false,"selected":false)"), std::string::npos);
    up({100, 100});
}

}  // namespace
}  // namespace enginetest
