// Settings: everything lives in the inner layer. The board's table is in half design units and
// is doubled (times 1.005) on the way in; the content scale factor is always 1 here.
#include "game/menus/settings.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/menu.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/app/links.h"
#include "game/app/screens.h"
#include "game/menus/back_button.h"
#include "game/menus/language.h"
#include "game/menus/menu_rate.h"
#include "game/menus/progress.h"
#include "game/menus/recorder.h"
#include "game/util/captions.h"
#include "game/util/screen.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "game/util/window_fill.h"

using namespace engine;

namespace {

constexpr float kFactor = 1.005f * 2;

// Where icon n stands on the board, before the factor.
constexpr std::array<Vec2, kActivities> kBoard = {{{207, 273},
                                                   {285, 273},
                                                   {363, 273},
                                                   {51, 196},
                                                   {129, 196},
                                                   {207, 196},
                                                   {285, 196},
                                                   {363, 196},
                                                   {51, 120},
                                                   {129, 120},
                                                   {207, 120},
                                                   {285, 120},
                                                   {363, 120},
                                                   {51, 44},
                                                   {129, 44},
                                                   {207, 44},
                                                   {285, 44},
                                                   {363, 44}}};

constexpr Vec2 kProgressButton{361, 540};
constexpr Vec2 kRecordButton{361, 490};
// The helper switches stand one above the other on a tab of the side column, right of the music
// switch: the 56 units between it and the background's edge make them this small.
constexpr float kHelperSwitch = 48;
constexpr float kHelperRight = 70;  // from the music switch's centre
constexpr float kHelperCover = 38;  // the off cover, square, inside the round switch

// The word "on" or "off" in the band at the bottom of an icon, in the icon's units: the face
// inside the 6-unit border is 124 wide, less where the rounded corners meet the bottom, and the
// band's colour shows from the border's inner edge (8) to 37.
constexpr float kStateY = 18;
constexpr float kStateWidth = 112;
constexpr float kStateLow = 11;
constexpr float kStateHigh = 36;

Vec2 boardPosition(int n) {
    const Vec2 at = kBoard[n - 1];
    return {(16 + at.x) * kFactor, at.y * kFactor};
}

void scaleToWidth(Node& node, float width) {
    if (node.contentSize().width > 0) node.setScale(width / node.contentSize().width);
}

std::unique_ptr<ScaleButton> frameButton(const std::string& frame, MenuItem::Callback callback) {
    return ScaleButton::itemWithSprites(Sprite::createWithFrame(frame), Sprite::createWithFrame(frame),
                                        std::move(callback));
}

std::unique_ptr<ScaleButton> fileButton(const std::string& file, MenuItem::Callback callback) {
    return ScaleButton::itemWithSprites(Sprite::createWithFile(file), Sprite::createWithFile(file),
                                        std::move(callback));
}

}  // namespace

bool canShutDown() {
    int on = 0;
    for (int n = 1; n <= kActivities; ++n) on += store().getBool(keys::options(n)) ? 1 : 0;
    return on > 1;
}

void showMessage() { Utilities::warnSettings(); }

std::unique_ptr<Scene> Settings::scene() { return remadeOnResize(sceneOf(create()), &Settings::scene); }

std::unique_ptr<Settings> Settings::create() { return buildLayer(&Settings::init); }

void Settings::init() {
    setBackKeyEnabled(true);
    const Size window = director().windowSize();
    log("SIZE : %f, %f  SCALE : %f", window.width, window.height, window.width / 1024);

    // The board's own sky blue beside it on a window of another shape.
    addWindowFill(*this, 1, {0xdf, 0xf3, 0xff}, -1);
    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    log("POS : %f, %f", inner->position().x, inner->position().y);
    inner_ = add(std::move(inner), 0);

    auto background = Sprite::createWithFile(english() ? "setting_bg.png" : "l_setting_bg.png");
    background->setPosition(512, 320);
    auto* board = inner_->add(std::move(background), 0);
    buildBoard();
    if (!english()) addNote(*board);
}

// The note for parents at the board's top left. On a window of the design's own shape the back
// button stands on its first words; the note then starts right of the button, keeping its right edge.
void Settings::addNote(Node& background) {
    const Rect button = backButton_->boundingBox();
    const float originX = background.position().x - background.contentSize().width / 2;
    const float originY = background.position().y - background.contentSize().height / 2;
    float left = 45;
    if (button.y - originY < 600) left = std::max(left, button.x + button.width - originX + 6);
    const bool rightToLeft = Utilities::writesRightToLeft();
    auto label = Label::create(Utilities::localizedString("you_can_customize"), Utilities::localFont(), 24,
                               {280 - (left - 45), 140}, rightToLeft ? TextAlign::Right : TextAlign::Left);
    label->setColor({255, 255, 255});
    label->setAnchorPoint({0, 1});
    label->setPosition(left, 600);
    background.add(std::move(label));
}

void Settings::onEnter() {
    Layer::onEnter();
    const bool music = store().getBool(keys::optionsSound);
    audio().setEffectsVolume(1);
    audio().setMusicVolume(music ? 1 : 0);
    if (music && !audio().isMusicPlaying()) audio().playMusic("kolirama.mp3", true);
    schedule("updateLocalisation", [this](float dt) { updateLocalisation(dt); });
}

// The board is built once, with the layer: entering the stage again only sets the music.
void Settings::buildBoard() {
    const bool music = store().getBool(keys::optionsSound);
    auto menu = Menu::create();
    auto flag = fileButton(
        english()
            ? "bt_flag1.png"
            : Utilities::append("bt_flag", Utilities::languageNumber(Utilities::languageString()), ".png"),
        [this](MenuItem* b) { languageChange(b); });
    flag->setPosition(Vec2{16 + 443, 285} * kFactor);
    const Vec2 column = flag->position();
    flagButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(flag)));

    auto musicButton = ScaleButton::itemWithSprites(Sprite::createWithFrame("bt_Music.png"),
                                                    Sprite::createWithFrame("bt_Music_Off.png"),
                                                    [this](MenuItem* b) { changeSound(b); });
    musicButton->setPosition(column.x, column.y - 99);
    musicButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(musicButton)));
    showMusicState(music);
    addHelperSwitches(*menu);

    const struct {
        const char* frame;
        void (Settings::*action)(MenuItem*);
    } links[] = {{"bt_Facebook.png", &Settings::facebook},
                 {"bt_Email.png", &Settings::email},
                 {"bt_Quillmoss.png", &Settings::site},
                 {"bt_Rating.png", &Settings::rate}};
    float y = column.y - 99;
    for (const auto& link : links) {
        y -= 99;
        auto button =
            frameButton(link.frame, [this, action = link.action](MenuItem* b) { (this->*action)(b); });
        button->setPosition(column.x, y);
        menu->addItem(std::move(button));
    }

    // The parents' progress page: small, in the gap between the note and the first icon, where no
    // note in any language reaches.
    auto progress = fileButton("bt_progress.png", [this](MenuItem* b) { openProgress(b); });
    progress->setScale(0.42f);
    progress->setPosition(kProgressButton);
    progressButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(progress)));
    // The recorder of a parent's own voice, just below it.
    auto record = fileButton("bt_record.png", [this](MenuItem* b) { openRecorder(b); });
    record->setScale(0.42f);
    record->setPosition(kRecordButton);
    recordButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(record)));

    for (int n = 1; n <= kActivities; ++n) {
        auto callback = [this, n](MenuItem*) { switchActivity(n); };
        auto button = english() ? frameButton(Utilities::append("act", n, ".png"), callback)
                                : fileButton(Utilities::append("l_act", n, ".png"), callback);
        button->setPosition(boardPosition(n));
        icons_[n - 1] = static_cast<ScaleButton*>(menu->addItem(std::move(button)));
    }

    backButton_ = addBackButton(*inner_, [this](MenuItem* b) { back(b); });

    for (int n = 1; n <= kActivities; ++n) {
        auto cover = Sprite::createWithFrame("act_off.png");
        cover->setPosition(boardPosition(n));
        if (store().getBool(keys::options(n))) cover->setOpacity(0);
        covers_[n - 1] = inner_->add(std::move(cover), 255);
    }

    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    inner_->add(std::move(menu), 0);

    for (int n = 1; n <= kActivities; ++n) {
        auto label = Label::create("", Utilities::localFont(), 24);
        label->setPosition(icons_[n - 1]->contentSize().width / 2, kStateY);
        labels_[n - 1] = icons_[n - 1]->add(std::move(label));
    }
}

// The nudge above, the crayon symbols below; a switch that is off wears the board's off cover, as
// the activities do.
void Settings::addHelperSwitches(Menu& menu) {
    const Vec2 music = musicButton_->position();
    const struct {
        const char* picture;
        const char* key;
        float dy;
        ScaleButton** button;
        Sprite** cover;
    } switches[] = {
        {"bt_nudge.png", keys::nudge, kHelperSwitch / 2 + 1, &nudgeButton_, &nudgeCover_},
        {"bt_symbols.png", keys::crayonSymbols, -kHelperSwitch / 2 - 1, &symbolsButton_, &symbolsCover_}};
    for (const auto& s : switches) {
        const Vec2 at{music.x + kHelperRight, music.y + s.dy};
        auto cover = Sprite::createWithFrame("act_off.png");
        scaleToWidth(*cover, kHelperCover);
        cover->setPosition(at);
        Sprite* shown = *s.cover = inner_->add(std::move(cover), 255);
        showSwitch(*shown, s.key);
        auto button = fileButton(s.picture, [this, key = s.key, shown](MenuItem*) { toggle(key, *shown); });
        scaleToWidth(*button, kHelperSwitch);
        button->setPosition(at);
        *s.button = static_cast<ScaleButton*>(menu.addItem(std::move(button)));
    }
}

void Settings::showSwitch(Sprite& cover, const char* key) {
    cover.setOpacity(store().getBool(key) ? 0 : 255);
}

void Settings::toggle(const char* key, Sprite& cover) {
    audio().playEffect("button.wav");
    store().setBool(key, !store().getBool(key));
    store().flush();
    showSwitch(cover, key);
}

void Settings::switchActivity(int n) {
    audio().playEffect("button.wav");
    const std::string key = keys::options(n);
    const bool wasOn = store().getBool(key);
    if (wasOn && !canShutDown()) {
        showMessage();
        return;
    }
    store().setBool(key, !wasOn);
    store().flush();
    covers_[n - 1]->setOpacity(wasOn ? 255 : 0);
}

// A word is laid out again only when it changes: finding its ink draws it.
void Settings::updateLocalisation(float) {
    if (english()) return;
    const std::string on = Utilities::localizedString("on");
    const std::string off = Utilities::localizedString("off");
    for (int n = 1; n <= kActivities; ++n) {
        Label& label = *labels_[n - 1];
        const std::string& word = store().getBool(keys::options(n)) ? on : off;
        if (label.string() == word) continue;
        label.setScale(1);
        label.setPosition(label.position().x, kStateY);
        label.setString(word);
        shrinkToWidth(label, kStateWidth);
        keepOnTheFace({&label}, kStateLow, kStateHigh);
    }
}

void Settings::showMusicState(bool on) {
    musicButton_->normalImage()->setFrame(on ? "bt_Music.png" : "bt_Music_Off.png");
    musicButton_->selectedImage()->setFrame(on ? "bt_Music_Off.png" : "bt_Music.png");
}

// The volume changes at once on the theme that is playing.
void Settings::changeSound(MenuItem*) {
    audio().playEffect("button.wav");
    const bool on = !store().getBool(keys::optionsSound);
    store().setBool(keys::optionsSound, on);
    store().flush();
    audio().setEffectsVolume(on ? 1 : 0);
    audio().setMusicVolume(on ? 1 : 0);
    showMusicState(on);
    if (on && !audio().isMusicPlaying()) audio().playMusic("kolirama.mp3", false);
}

void Settings::openProgress(MenuItem*) {
    audio().playEffect("button.wav");
    director().replaceScene(Progress::scene());
}

void Settings::openRecorder(MenuItem*) {
    audio().playEffect("button.wav");
    director().replaceScene(Recorder::scene());
}

void Settings::languageChange(MenuItem*) {
    audio().playEffect("button.wav");
    director().replaceScene(Language::scene());
}

void Settings::facebook(MenuItem*) { Utilities::openURL(links::socialPageLink); }

void Settings::email(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::supportMailLink);
}

void Settings::site(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::moreGamesLink);
}

void Settings::rate(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::storeDetailsLink);
}

void Settings::back(MenuItem*) {
    audio().playEffect("button.wav");
    if (store().getBool(keys::reviewDone)) {
        screens::showMainMenu();
    } else {
        director().replaceScene(MenuRate::scene());
    }
}
