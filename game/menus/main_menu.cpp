// MainMenu: everything is laid out in window units from the inner layer's scale s and position
// p, and added to the menu layer itself (the inner layer stays empty). The parent buttons only act
// after a one-second hold, so a child's tap never leaves the game; play and the language flag
// answer an ordinary tap.
#include "game/menus/main_menu.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/textures.h"
#include "engine/input/menu.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/app/links.h"
#include "game/app/screens.h"
#include "game/menus/language.h"
#include "game/menus/settings.h"
#include "game/util/captions.h"
#include "game/util/screen.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

std::unique_ptr<ScaleButton> button(const std::string& file, float scale, MenuItem::Callback callback) {
    auto b = ScaleButton::itemWithFiles(file, file, std::move(callback));
    b->setScale(scale);
    return b;
}

// A translated caption on a button, in the button's own coordinates.
Label* addCaption(Node& button, const std::string& key, Vec2 at, float size, float greatestWidth) {
    auto label = Label::create(Utilities::localizedString(key), Utilities::localFont(), size);
    label->setColor({255, 255, 255});
    shrinkToWidth(*label, greatestWidth);
    label->setPosition(at);
    return button.add(std::move(label));
}

// The column's buttons are drawn with a 3-unit border; the glyphs of their captions stay this far
// from the picture's top and bottom edges, so no stroke, dot or descender of any script reaches it.
constexpr float kCaptionMargin = 10;

}  // namespace

std::unique_ptr<Scene> MainMenu::scene() { return sceneOf(create()); }

std::unique_ptr<MainMenu> MainMenu::create() { return buildLayer(&MainMenu::init); }

void MainMenu::init() {
    themeStarted_ = store().getBool(keys::didPlaySecondSong);
    store().setBool(keys::didPlaySecondSong, true);

    Textures::get().addAtlas("Graphics.plist");
    Textures::get().addAtlas("stamps.plist");
    Textures::get().addAtlas("Settings.plist");

    const bool music = store().getBool(keys::optionsSound);
    audio().setMusicVolume(music ? 1 : 0);
    audio().setEffectsVolume(1);

    if (!themeStarted_) {
        audio().stopMusic();
        audio().playEffect("intro-kolirama.mp3");
        scheduleOnce(
            "playNextSong", [this](float dt) { playNextSong(dt); }, 1.8f);
    }

    const Size window = director().windowSize();
    const float W = window.width;
    const float H = window.height;
    const bool english = store().getBool(keys::english);
    const std::string& code = Utilities::languageString();
    const float fs = (code == "ar" || code == "fa") ? 32 : 24;

    auto* background = add(Sprite::createWithFile("background.png"), 0);
    background->setPosition(W / 2, H / 2);
    float bgScale = W / 1024;
    if (background->contentSize().height * bgScale < H) bgScale = H / 640;
    background->setScale(bgScale);

    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    const float s = inner->scale();
    const Vec2 p = inner->position();
    log("SIZE : %f", s);
    inner_ = add(std::move(inner), 2);

    auto* overlay = add(Sprite::createWithFile("l_intro_overlay.png"), 0);
    overlay->setScale(s);
    overlay->setAnchorPoint({1, 0});
    overlay->setPosition(W, 0);
    const float cx = W - overlay->contentSize().width * s / 2;

    auto* kids = add(Sprite::createWithFile("intro_kids.png"), 0);
    kids->setScale(s);
    const float kw = kids->contentSize().width;
    kids->setPosition(-kw * s / 2, H / 2);
    kids->runAction(moveBy(1, {kw * s / 1.5f, 0}));

    auto* logo = add(Sprite::createWithFile("game_logo.png"), 0);
    logo->setScale(s);
    const Size logoSize = logo->contentSize();
    logo->setPosition((logoSize.width / 2 + 30) * s, -(logoSize.height / 2) * s);
    logo->runAction(moveBy(1, {0, (logoSize.height + 30) * s}));

    auto play = button(english ? "btn_play.png" : "l_bt_Play.png", s, [this](MenuItem* b) { menuPlay(b); });
    // As large as the word drawn on the English button; a long word shrinks to the button's width.
    if (!english) addCaption(*play, "games", {play->contentSize().width / 2, 48}, 46, 150);
    play->setPosition(W / 2.5f, H / 2);
    play->startScaleUpDown();

    const float y0 = 487 * s + p.y / s;
    const float d = 84 * s;
    auto gated = [this](MenuItem* b) { nothing(b); };
    auto parents = button(english ? "bt_forparents.png" : "l_bt_forparents.png", s, gated);
    parents->setPosition(cx, y0);
    const Vec2 top = parents->position();
    auto rate = button(english ? "bt_kolrate.png" : "l_bt_kolrate.png", s, gated);
    rate->setPosition(top.x, top.y - d);
    auto more = button(english ? "bt_games.png" : "l_bt_games.png", s, gated);
    more->setPosition(top.x, top.y - 2 * d);
    auto video = button("l_bt_youtube.png", s, gated);
    video->setPosition(top.x - 66 * s, top.y - 3 * d);
    auto news = button("l_bt_news.png", s, gated);
    news->setPosition(top.x + 66 * s, top.y - 3 * d);
    auto language = button(
        english ? "l_bt_flag1.png" : Utilities::append("l_bt_flag", Utilities::languageNumber(code), ".png"),
        s, [this](MenuItem* b) { menuLanguage(b); });
    language->setPosition(top.x, top.y - 4 * d);
    language->setTag(6);

    holdHint_ = add(Sprite::createWithFile("hold.png"), 0);
    holdHint_->setScale(s);
    holdHint_->setVisible(false);
    holdHint_->setPosition(cx, y0 + d);

    auto settings = button("bt_Setting.png", s, gated);
    settings->setPosition(play->position().x + 175 * s, play->position().y - 200 * s);

    auto* connector = add(Sprite::createWithFile("connector.png"), 0);
    connector->setScale(s);
    connector->setPosition(settings->position().x - 60 * s, settings->position().y + 60 * s);
    connector->setRotation(-15);

    if (!english) {
        const float pw = parents->contentSize().width;
        keepOnTheFace({addCaption(*parents, "for_parents", {pw / 2 + 30, 58}, fs, 178),
                       addCaption(*parents, "game_instructions", {pw / 2 + 30, 26}, fs, 178)},
                      kCaptionMargin, parents->contentSize().height - kCaptionMargin);
        keepOnTheFace({addCaption(*rate, "please_rate_us", {rate->contentSize().width / 2, 18}, fs, 224)},
                      kCaptionMargin, rate->contentSize().height - kCaptionMargin);
        keepOnTheFace({addCaption(*more, "more_games", {more->contentSize().width / 2, 16}, fs, 224)},
                      kCaptionMargin, more->contentSize().height - kCaptionMargin);
    }

    auto playMenu = Menu::create();
    playMenu->addItem(std::move(play));
    playMenu->setPosition(0, 0);
    add(std::move(playMenu), 2);

    auto column = Menu::create();
    auto* settingsButton = static_cast<ScaleButton*>(column->addItem(std::move(settings)));
    auto* moreButton = static_cast<ScaleButton*>(column->addItem(std::move(more)));
    auto* parentsButton = static_cast<ScaleButton*>(column->addItem(std::move(parents)));
    auto* rateButton = static_cast<ScaleButton*>(column->addItem(std::move(rate)));
    auto* newsButton = static_cast<ScaleButton*>(column->addItem(std::move(news)));
    auto* videoButton = static_cast<ScaleButton*>(column->addItem(std::move(video)));
    column->addItem(std::move(language), 0, 6);
    gates_ = {{{parentsButton, links::parentsPageLink, "checkParents"},
               {rateButton, links::storeDetailsLink, "checkRate"},
               {moreButton, links::moreGamesLink, "checkMore"},
               {videoButton, links::videoLink, "checkYoutube"},
               {newsButton, links::newsLink, "checkNews"},
               {settingsButton, nullptr, "checkSettings", &MainMenu::menuSettings}}};
    column->setPosition(0, 0);
    add(std::move(column), 1);

    store().flush();
}

void MainMenu::onEnter() {
    Layer::onEnter();
    setBackKeyEnabled(true);
    schedule("startCheckButtons", [this](float dt) { startCheckButtons(dt); });
}

void MainMenu::onExit() {
    unscheduleAll();
    // Leaving during the jingle starts the theme at once, so the music goes on in the game.
    if (!themeStarted_ && store().getBool(keys::optionsSound)) playNextSong(0);
    Layer::onExit();
}

void MainMenu::onBackKey() {
    log("back key: ending the game");
    director().end();
}

// Only one press held on its button for the whole second opens anything: letting go, or sliding
// off the button, drops the hold's check, so taps, mashing and a finger wandering across the
// column never add up to a hold. A finger that slid off starts no new hold until it is lifted; a
// lift and a new press in the same frame leave the button selected, but the new press is a hold
// of its own.
void MainMenu::startCheckButtons(float) {
    if (held_ && !press_.lasts()) {
        unschedule(held_->check);
        if (held_->button->isSelected()) holding_ = false;
        held_ = nullptr;
        press_.end();
    }
    const bool any =
        std::any_of(gates_.begin(), gates_.end(), [](const Gate& g) { return g.button->isSelected(); });
    if (!any) {
        holding_ = false;
        holdHint_->setVisible(false);
        return;
    }
    for (const Gate& gate : gates_) {
        if (!holding_ && gate.button->isSelected()) {
            scheduleOnce(
                gate.check, [this, &gate](float) { checkGate(gate); }, kHold);
            held_ = &gate;
            press_.start(*gate.button);
            holding_ = true;
            holdHint_->setVisible(true);
        }
    }
}

void MainMenu::checkGate(const Gate& gate) {
    if (held_ != &gate || !press_.lasts()) return;
    if (gate.scene) {
        (this->*gate.scene)(gate.button);
        return;
    }
    audio().playEffect("button.wav");
    Utilities::openURL(gate.link);
}

void MainMenu::menuPlay(MenuItem*) {
    audio().playEffect("click.mp3");
    screens::showQuestion();
}

void MainMenu::menuSettings(MenuItem*) {
    audio().playEffect("click.mp3");
    director().replaceScene(Settings::scene());
}

void MainMenu::menuLanguage(MenuItem*) {
    audio().playEffect("button.wav");
    store().setBool(keys::languageMainMenu, true);
    director().replaceScene(Language::scene());
}

void MainMenu::nothing(MenuItem*) {}

void MainMenu::playNextSong(float) {
    themeStarted_ = true;
    audio().playMusic("kolirama.mp3", true);
}
