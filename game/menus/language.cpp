// Language: the flags stand in a grid of three columns and four rows in the inner layer; the
// flag of the current language swaps its pictures, so it shows the pressed look at rest.
#include "game/menus/language.h"

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/host.h"
#include "engine/platform/store.h"
#include "game/app/screens.h"
#include "game/menus/back_button.h"
#include "game/menus/settings.h"
#include "game/util/screen.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "game/util/window_fill.h"

using namespace engine;

// Lets a parent pick one of twelve languages by its flag. A tap goes to choose, which asks the
// host about that language's files and then switches, waits with a pulsing flag, or shakes the
// flag when they are missing. While a flag waits, a timer calls choose again once the host's
// answer changes. waiting_ holds the waiting flag's number, 1 to 12, or 0 for none; flags_ and the
// language codes count from 0, so flag n is at n - 1.
std::unique_ptr<Scene> Language::scene() { return sceneWaitingFor(0); }

// Made again for a window of another size (a tablet turned) with the flag that waited for its
// voices still waiting, or switched to if they came meanwhile: the parent tapped it once.
std::unique_ptr<Scene> Language::sceneWaitingFor(int n) {
    std::unique_ptr<Language> layer = create();
    // Taken before the layer is moved into the scene; the resize callback reads waiting_ through
    // it, so it relies on the scene keeping the layer alive.
    Language* choice = layer.get();
    if (n) choice->choose(n);
    return remadeOnResize(sceneOf(std::move(layer)), [choice] { return sceneWaitingFor(choice->waiting()); });
}

std::unique_ptr<Language> Language::create() { return buildLayer(&Language::init); }

void Language::init() {
    addWindowFill(*this, 1, {0xdf, 0xf3, 0xff}, 0);  // the sky blue of the settings it is chosen from
    auto* inner = add(Layer::create(), 2);
    Utilities::placeInnerLayer(*inner);
    addBackButton(*inner, [this](MenuItem* b) { back(b); });

    auto menu = Menu::create();
    for (int n = 1; n <= 12; ++n) {
        // Every flag starts with the first picture; refreshButtons at the end of init gives each
        // its own.
        auto item =
            MenuItem::create(Sprite::createWithFile("flag-1.png"), Sprite::createWithFile("flag-1.png"),
                             [this](MenuItem* b) { tapLanguage(b); });
        // Flag 5 gets column 1 and row 1, so it stands at 510, 385; flag 12 stands at 830, 105.
        const int column = (n - 1) % 3;
        const int row = (n - 1) / 3;
        item->setPosition(190 + 320 * column, 525 - 140 * row);
        flags_[n - 1] = menu->addItem(std::move(item), 0, n);
    }
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    inner->add(std::move(menu), 0);
    refreshButtons();
}

void Language::refreshButtons() {
    const std::string& current = Utilities::languageString();
    for (int n = 1; n <= 12; ++n) {
        const std::string plain = Utilities::append("flag-", n, ".png");
        const std::string pressed = Utilities::append("flag-", n, "_p.png");
        const bool chosen = current == Utilities::languageCodes()[n - 1];
        // Both pictures are set on every flag, so the flag chosen before gets its plain look back.
        flags_[n - 1]->normalImage()->setImage(chosen ? pressed : plain);
        flags_[n - 1]->selectedImage()->setImage(chosen ? plain : pressed);
    }
}

void Language::tapLanguage(MenuItem* item) {
    director().audio().playEffect("button.wav");
    if (item->tag() < 1 || item->tag() > 12) return;
    choose(item->tag());
}

void Language::choose(int n) {
    // Ends an earlier wait first, so at most one flag waits and a new tap replaces the old choice.
    stopWaiting();
    switch (director().host().languageFiles(Utilities::languageCodes()[n - 1])) {
        case Host::Files::here:
            switchTo(n);
            break;
        case Host::Files::coming:
            wait(n);
            break;
        case Host::Files::missing:
            // A tap during a shake would otherwise start the next one from a tilted flag.
            flags_[n - 1]->stopAllActions();
            flags_[n - 1]->setRotation(0);
            flags_[n - 1]->runAction(
                sequence(rotateTo(0.08f, -8), rotateTo(0.16f, 8), rotateTo(0.16f, -8), rotateTo(0.08f, 0)));
            break;
    }
}

// Expects no other flag to be waiting; choose has seen to that.
void Language::wait(int n) {
    waiting_ = n;
    flags_[n - 1]->runAction(repeatForever(sequence(scaleTo(0.4f, 1.12f), scaleTo(0.4f, 1))));
    schedule(
        "waitForVoices",
        [this](float) {
            // Any answer but `coming` ends the wait: choose then switches, or shakes the flag if
            // the files turn out missing.
            if (director().host().languageFiles(Utilities::languageCodes()[waiting_ - 1]) !=
                Host::Files::coming)
                choose(waiting_);
        },
        0.1f);
}

void Language::stopWaiting() {
    if (!waiting_) return;
    unschedule("waitForVoices");
    flags_[waiting_ - 1]->stopAllActions();
    // The pulse can be stopped at any size up to 1.12, so the scale is put back by hand.
    flags_[waiting_ - 1]->setScale(1);
    // Cleared last, because the lines above still need it to find the flag.
    waiting_ = 0;
}

void Language::switchTo(int n) {
    // Comes first: the stored language and the flags' looks are both read back from Utilities.
    Utilities::setLanguage(Utilities::languageCodes()[n - 1]);
    Store& store = director().store();
    store.setBool(keys::forcedLanguage, true);
    store.setString(keys::lastLanguage, Utilities::languageString());
    store.flush();
    refreshButtons();
}

void Language::back(MenuItem*) {
    director().audio().playEffect("button.wav");
    Store& store = director().store();
    if (store.getBool(keys::languageMainMenu)) {
        // The mark serves for one return to the main menu; cleared here, it lets the next visit go
        // back to the settings.
        store.setBool(keys::languageMainMenu, false);
        screens::showMainMenu();
    } else {
        director().replaceScene(Settings::scene());
    }
}
