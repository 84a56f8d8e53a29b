// The slide-in-from-top transition: the new scene enters at once at y = window height and moves
// down to 0 in the given time, in whole microseconds of the director's clock; the old scene stays
// put underneath and exits when the slide ends. Touches are blocked for the whole slide.
#include "engine/core/transition.h"

#include <algorithm>

#include "engine/core/director.h"

namespace engine {

TransitionScene::TransitionScene(std::unique_ptr<Scene> incoming) { incoming_ = add(std::move(incoming), 1); }

std::string TransitionScene::mainLayerName() const {
    return incoming_ ? incoming_->mainLayerName() : "Scene";
}

void TransitionScene::takeOutgoing(std::unique_ptr<Scene> old) { outgoing_ = add(std::move(old), 0); }

void TransitionScene::onEnter() {
    Scene::onEnter();
    director().setTouchBlocked(true);
}

void TransitionScene::onExit() {
    director().setTouchBlocked(false);
    Scene::onExit();
}

std::unique_ptr<Scene> TransitionScene::releaseIncoming() {
    Scene* in = incoming_;
    incoming_ = nullptr;
    return std::unique_ptr<Scene>(static_cast<Scene*>(releaseChild(in).release()));
}

void TransitionScene::finish() {
    if (outgoing_) removeChild(outgoing_);
    outgoing_ = nullptr;
    director().endTransition(this, releaseIncoming());
}

namespace {

class SlideInFromTop : public TransitionScene {
  public:
    SlideInFromTop(Micros duration, std::unique_ptr<Scene> scene)
        : TransitionScene(std::move(scene)), duration_(duration) {}
    std::string typeName() const override { return "SlideInFromTop"; }

    void onEnter() override {
        TransitionScene::onEnter();
        start_ = director().time();
        incoming()->setPosition(0, height());
        schedule("slide", [this](float) { slide(); });
    }

  private:
    // The window it was made for: a transition shown on a resized window is scaled whole.
    float height() const { return contentSize().height; }

    void slide() {
        Micros elapsed = director().time() - start_;
        if (elapsed >= duration_) {
            incoming()->setPosition(0, 0);
            finish();
            return;
        }
        float left = 1.0f - static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration_));
        incoming()->setPosition(0, height() * left);
    }

    Micros duration_;
    Micros start_ = 0;
};

}  // namespace

std::unique_ptr<Scene> slideInFromTop(float s, std::unique_ptr<Scene> scene) {
    if (!scene) return nullptr;
    return std::make_unique<SlideInFromTop>(std::max<Micros>(seconds(s), 0), std::move(scene));
}

}  // namespace engine
