// PreIntro: preload "qmtag.mp3" and ask for the files beyond the intro, then the logo scene after
// 0.05 s.
#include "game/app/pre_intro.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "game/app/intro.h"
#include "game/util/screen.h"
#include "game/util/utilities.h"

std::unique_ptr<engine::Scene> PreIntro::scene() {
    auto layer = create();
    layer->setAnchorPoint({0, 0});
    engine::log("NEW POS : %f, %f", layer->position().x, layer->position().y);
    return sceneOf(std::move(layer));
}

std::unique_ptr<PreIntro> PreIntro::create() { return buildLayer(&PreIntro::init); }

void PreIntro::init() {
    engine::director().audio().preloadEffect("qmtag.mp3");
    // Asked now, so that a web page fetches the menu's files and the voices while the logo plays.
    engine::Host& host = engine::director().host();
    host.gameFiles();
    host.languageFiles(Utilities::languageString());
    scheduleOnce(
        "switchScene", [this](float dt) { switchScene(dt); }, 0.05f);
}

void PreIntro::switchScene(float) { engine::director().replaceScene(Intro::scene()); }
