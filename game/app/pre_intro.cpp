// PreIntro: preload "qmtag.mp3", then the logo scene after 0.05 s.
#include "game/app/pre_intro.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "game/app/intro.h"

// Wraps one layer in a scene; the layer's init() starts the sound preload and a one-shot timer,
// and when that fires switchScene() replaces the running scene with the one from Intro.
std::unique_ptr<engine::Scene> PreIntro::scene() {
    auto scene = engine::Scene::create();
    auto layer = create();
    layer->setAnchorPoint({0, 0});
    // The position has to be read before addChild, because the move leaves layer null.
    engine::log("NEW POS : %f, %f", layer->position().x, layer->position().y);
    scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<PreIntro> PreIntro::create() {
    auto layer = std::make_unique<PreIntro>();
    layer->init();
    return layer;
}

void PreIntro::init() {
    engine::director().audio().preloadEffect("qmtag.mp3");
    scheduleOnce(
        "switchScene", [this](float dt) { switchScene(dt); }, 0.05f);
}

void PreIntro::switchScene(float) { engine::director().replaceScene(Intro::scene()); }
