// Intro: the pictures are placed in the window measured in design units (the layer is scaled but
// stays at the window origin), so the logo lands in the middle of any window.
#include "game/app/intro.h"

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "game/app/screens.h"
#include "game/util/screen.h"
#include "game/util/utilities.h"

using namespace engine;

std::unique_ptr<Scene> Intro::scene() {
    auto layer = create();
    layer->setAnchorPoint({0, 0});
    layer->setScale(Utilities::getScaleNeededForInnerLayer());
    log("NEW POS : %f, %f", layer->position().x, layer->position().y);
    return sceneOf(std::move(layer));
}

std::unique_ptr<Intro> Intro::create() { return buildLayer(&Intro::init); }

void Intro::init() {
    director().audio().playEffect("qmtag.mp3");

    const float s = Utilities::getScaleNeededForInnerLayer();
    const float w = director().windowSize().width / s;
    const float h = director().windowSize().height / s;

    // The logo flies up from below the screen while shrinking from 4 to its natural size.
    auto* logo = add(Sprite::createWithFile("qm_logo.png"));
    logo->setPosition(w / 2, -400);
    logo->setScale(4);
    logo->runAction(spawn(scaleTo(1.65f, 1), jumpTo(1.65f, {w / 2, h / 2 + 70}, 400, 1)));

    // A second picture of the logo flashes over it once it has settled.
    auto* flash = add(Sprite::createWithFile("qm_logo_1.png"));
    flash->setPosition(w / 2, h / 2 + 70);
    flash->setVisible(false);
    flash->runAction(sequence(delay(3.6f), show(), delay(0.35f), hide()));

    auto* preschool = add(Sprite::createWithFile("qm_logo_preschool.png"));
    preschool->setPosition(1400, h / 2 - 130);
    preschool->runAction(sequence(delay(0.8f), moveTo(0.8f, {w / 2, h / 2 - 130})));

    auto* notice = add(Sprite::createWithFile("copyright.png"));
    notice->setPosition(w / 2, -200);
    notice->runAction(sequence(delay(3.25f), moveTo(0.5f, {w / 2, 100})));

    scheduleOnce(
        "switchScene", [this](float dt) { switchScene(dt); }, 5.0f);
}

// The main menu comes once its files and the voices are there: a web page may still be fetching
// them (the logo then stays a little longer); those that cannot come are left to the game's own
// handling of a missing file.
void Intro::switchScene(float) {
    Host& host = director().host();
    if (host.gameFiles() == Host::Files::coming ||
        host.languageFiles(Utilities::languageString()) == Host::Files::coming) {
        scheduleOnce(
            "switchScene", [this](float dt) { switchScene(dt); }, 0.1f);
        return;
    }
    screens::showMainMenu();
}
