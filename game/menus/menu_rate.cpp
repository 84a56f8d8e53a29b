// MenuRate: the layer takes the inner layer's scale but stays at the window's origin, and lays
// its content out in the whole window measured in its own units.
#include "game/menus/menu_rate.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/store.h"
#include "game/app/links.h"
#include "game/app/screens.h"
#include "game/frame/scale_button.h"
#include "game/util/captions.h"
#include "game/util/screen.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "game/util/window_fill.h"

using namespace engine;

namespace {

// English recordings go by their plain file name; for the other languages localizedSound picks the
// name to play.
std::string voice(const std::string& name) { return english() ? name : Utilities::localizedSound(name); }

// English pictures carry their words; the other languages get the table's word on a plain one.
std::unique_ptr<ScaleButton> answerButton(const char* englishFile, const char* file, const char* key,
                                          MenuItem::Callback callback) {
    // One picture serves both of the button's states, so a press shows no second image.
    auto button = ScaleButton::itemWithFiles(english() ? englishFile : file, english() ? englishFile : file,
                                             std::move(callback));
    if (!english()) {
        const Size size = button->contentSize();
        auto label = Label::create(Utilities::localizedString(key), Utilities::localFont(), 45);
        label->setColor({255, 255, 255});
        label->setPosition(size.width / 2, size.height / 2);
        // The caption sits in the middle of the button, so 30 units off the width leave 15 free on
        // either side.
        shrinkToWidth(*label, size.width - 30);
        button->add(std::move(label));
    }
    return button;
}

}  // namespace

std::unique_ptr<Scene> MenuRate::scene() {
    auto layer = create();
    layer->setAnchorPoint({0, 0});
    // The anchor at the corner keeps the layer's origin at the window's while it is scaled. The
    // factor must be the one init() divides by, or the content would no longer match the window.
    layer->setScale(Utilities::getScaleNeededForInnerLayer());
    return remadeOnResize(sceneOf(std::move(layer)), &MenuRate::scene);
}

std::unique_ptr<MenuRate> MenuRate::create() { return buildLayer(&MenuRate::init); }

void MenuRate::init() {
    const float s = Utilities::getScaleNeededForInnerLayer();
    const Size window = director().windowSize();
    // Dividing by the scale makes size_ times the scale equal the window again: at scale 0.5 a
    // window 1000 wide counts as 2000 units. onEnter() places the title and the buttons from this
    // size.
    size_ = {window.width / s, window.height / s};
    addWindowFill(*this, s, {0x8e, 0x5c, 0xf7}, -1);  // the picture's own purple beside it
    auto* picture = add(Sprite::createWithFile("rating.png"), 0);
    picture->setPosition(size_.width / 2, size_.height / 2);
}

// Title, buttons and voice wait until the layer is shown, so the spoken request is not heard while
// the scene is only being built.
void MenuRate::onEnter() {
    Layer::onEnter();
    const float w = size_.width;
    const float h = size_.height;

    auto title = Label::create(
        english() ? "Please leave a review!" : Utilities::localizedString("please_leave_review"),
        Utilities::localFont(), 45);
    title->setColor({255, 255, 255});
    title->setPosition(w / 2, h - 100);
    // Only translations vary in length; they keep 50 units free on either side of the centred
    // title.
    if (!english()) shrinkToWidth(*title, w - 100);
    add(std::move(title), 0);

    auto yes = answerButton("bt_Yes.png", "l_bt-yes.png", "yes", [this](MenuItem* b) { btnTappedYes(b); });
    yes->setPosition(w / 2, h / 2 + 65);
    auto later =
        answerButton("bt_Later.png", "l_bt-maybe.png", "maybe", [this](MenuItem* b) { btnTappedLater(b); });
    later->setPosition(w / 2, h / 2 - 100);
    auto menu = Menu::create();
    menu->addItem(std::move(yes));
    menu->addItem(std::move(later));
    // With the menu at the origin, the buttons' positions count in the layer's own units.
    menu->setPosition(0, 0);
    add(std::move(menu), 1000);

    audio().playEffect(voice("please.mp3"));
}

// The store page opens 1.5 s after the tap, once however often yes is tapped meanwhile.
void MenuRate::btnTappedYes(MenuItem*) {
    scheduleOnce(
        "delayYes", [this](float dt) { delayYes(dt); }, 1.5f);
}

void MenuRate::delayYes(float) {
    audio().playEffect(voice("yes.mp3"));
    audio().playEffect("click.mp3");
    store().setBool(keys::reviewDone, true);
    // The answer is stored and flushed before the link opens, because the store page may take the
    // player out of the game. The main menu is then what the player comes back to.
    store().flush();
    Utilities::openURL(links::storeDetailsLink);
    screens::showMainMenu();
}

// Acts within the tap, without the delay that yes has.
void MenuRate::btnTappedLater(MenuItem*) {
    audio().playEffect(voice("no.mp3"));
    audio().playEffect("click.mp3");
    store().setBool(keys::reviewDone, false);
    store().flush();
    screens::showMainMenu();
}
