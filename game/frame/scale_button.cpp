// ScaleButton: the resting size is whatever scale the creator set before the first entry, so a
// back button made at 0.7 grows to 0.8 and returns to 0.7.
#include "game/frame/scale_button.h"

#include "engine/core/actions.h"

using namespace engine;

namespace {
// 0.7 + 5 x 0.02 lands a hair under 0.8 in floats; the press must still stop after five frames.
constexpr float kSlack = 1e-4f;
}  // namespace

ScaleButton::ScaleButton(std::unique_ptr<Sprite> normal, std::unique_ptr<Sprite> selected, Callback callback)
    : MenuItem(std::move(normal), std::move(selected), nullptr, std::move(callback)) {}

std::unique_ptr<ScaleButton> ScaleButton::itemWithSprites(std::unique_ptr<Sprite> normal,
                                                          std::unique_ptr<Sprite> selected,
                                                          Callback callback) {
    return std::make_unique<ScaleButton>(std::move(normal), std::move(selected), std::move(callback));
}

std::unique_ptr<ScaleButton> ScaleButton::itemWithFiles(const std::string& file, const std::string&,
                                                        Callback callback) {
    return itemWithSprites(Sprite::createWithFile(file), Sprite::createWithFile(file), std::move(callback));
}

void ScaleButton::onEnter() {
    MenuItem::onEnter();
    // Only the first entry records the resting size. A later entry could find the button in
    // mid-press or mid-pulse and would take that larger scale as its rest.
    if (!initialised_) {
        initialised_ = true;
        step_ = 0.02f;
        baseScale_ = scale();
        topScale_ = baseScale_ + 0.1f;
    }
}

void ScaleButton::startScaleUpDown() {
    scheduleOnce(
        "startMovement", [this](float dt) { startMovement(dt); }, 0.05f);
}

// One pulse lasts 0.7 s, half growing and half shrinking. Both targets are absolute scales taken
// in onEnter, so the button must have entered before this runs.
void ScaleButton::startMovement(float) {
    pulsing_ = true;
    runAction(repeatForever(sequence(scaleTo(0.35f, topScale_), scaleTo(0.35f, baseScale_))));
}

// The opposite timer is stopped first, here and in unselected(), or the two would add and subtract
// the same step each frame. Each timer goes on from the current scale: a button resting at 0.7 and
// let go at 0.74 shrinks through 0.72 to 0.7.
void ScaleButton::selected() {
    unschedule("scaleDownBut");
    schedule("scaleUpBut", [this](float dt) { scaleUpBut(dt); });
    MenuItem::selected();
}

void ScaleButton::unselected() {
    unschedule("scaleUpBut");
    schedule("scaleDownBut", [this](float dt) { scaleDownBut(dt); });
    MenuItem::unselected();
    if (pulsing_) startMovement(1.0f / 60);
}

void ScaleButton::scaleUpBut(float) {
    setScale(scale() + step_);
    if (scale() >= topScale_ - kSlack) {
        // Setting the exact limit removes the rounding error of the added steps, so repeated
        // presses do not make the size drift.
        setScale(topScale_);
        unschedule("scaleUpBut");
    }
}

void ScaleButton::scaleDownBut(float) {
    setScale(scale() - step_);
    // A button let go while already at rest steps from 0.7 to 0.68 and is put back to 0.7 within
    // the same call, so the smaller size is not left standing.
    if (scale() <= baseScale_ + kSlack) {
        setScale(baseScale_);
        unschedule("scaleDownBut");
    }
}
