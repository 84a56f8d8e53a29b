// The scaling button: five frames to grow while pressed, five to shrink back, and the pulse.
#include "fixture.h"
#include "game/frame/scale_button.h"

using namespace engine;

namespace {

// Holds one button at (500, 300) and counts its callbacks in taps_. The menu owns the button and
// the scene owns the menu, so button_ only borrows it and is valid while that scene lives.
class ScaleButtonTest : public GameTest {
  protected:
    ScaleButton* addButton(float scale) {
        auto scene = Scene::create();
        auto menu = Menu::create();
        auto b = ScaleButton::itemWithFiles("bt_Back.png", "bt_Back.png", [this](MenuItem*) { ++taps_; });
        b->setScale(scale);
        b->setPosition(500, 300);
        button_ = static_cast<ScaleButton*>(menu->addItem(std::move(b)));
        scene->add(std::move(menu));
        run(std::move(scene));
        return button_;
    }
    ScaleButton* button_ = nullptr;
    int taps_ = 0;
};

}  // namespace

TEST_F(ScaleButtonTest, GrowsInFiveFramesWhilePressedAndShrinksBackInFive) {
    addButton(0.7f);
    press({500, 300});
    // The press takes the first of the five frames, so three steps stay below the top and the
    // fourth reaches 0.7 + 0.1.
    step(3);
    EXPECT_LT(button_->scale(), 0.8f);
    step(1);
    EXPECT_FLOAT_EQ(button_->scale(), 0.8f);
    step(10);
    EXPECT_FLOAT_EQ(button_->scale(), 0.8f);
    release({500, 300});
    EXPECT_EQ(taps_, 1);
    step(3);
    EXPECT_GT(button_->scale(), 0.7f);
    step(1);
    EXPECT_FLOAT_EQ(button_->scale(), 0.7f);
}

TEST_F(ScaleButtonTest, AQuickTapShrinksFromWhereItGot) {
    addButton(0.7f);
    tap(Vec2{500, 300});
    // Ten frames outlast any shrink from a partly grown size; the button must stop at 0.7, not
    // shrink below it.
    step(10);
    EXPECT_FLOAT_EQ(button_->scale(), 0.7f);
    EXPECT_EQ(taps_, 1);
}

TEST_F(ScaleButtonTest, PulsesBetweenItsRestingAndTopSize) {
    addButton(1.0f);
    button_->startScaleUpDown();
    // The top comes 0.4 s after the start, and the resting size 0.35 s later.
    wait(0.05 + 0.35);
    EXPECT_NEAR(button_->scale(), 1.1f, 0.01f);
    wait(0.35);
    EXPECT_NEAR(button_->scale(), 1.0f, 0.01f);
    EXPECT_TRUE(button_->isPulsing());
}
