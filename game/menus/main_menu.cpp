// MainMenu: everything is laid out in window units from the inner layer's scale s and position
// p, and added to the menu layer itself (the inner layer stays empty). The six parent buttons
// only act after a one-second hold, so a child's tap never leaves the game.
#include "game/menus/main_menu.h"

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
#include "game/app/settings_keys.h"
#include "game/frame/activity.h"
#include "game/frame/game_layer.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

Store& store() { return director().store(); }
Audio& audio() { return director().audio(); }

// Flag pictures are numbered as on the language choice.
int flagNumber(const std::string& code) {
    static const char* const codes[] = {"en", "jp", "fr", "ge", "tc", "sc",
                                        "ko", "sp", "ru", "fa", "bp", "ar"};
    for (int i = 0; i < 12; ++i) {
        if (code == codes[i]) return i + 1;
    }
    return 1;
}

std::unique_ptr<ScaleButton> button(const std::string& file, float scale, MenuItem::Callback callback) {
    auto b = ScaleButton::itemWithFiles(file, file, std::move(callback));
    b->setScale(scale);
    return b;
}

// A translated caption on a button, in the button's own coordinates.
void addCaption(Node& button, const std::string& key, Vec2 at, float size, float greatestWidth) {
    auto label = Label::create(Utilities::localizedString(key), Utilities::localFont(), size);
    label->setColor({255, 255, 255});
    label->setPosition(at);
    shrinkToWidth(*label, greatestWidth);
    button.add(std::move(label));
}

}  // namespace

std::unique_ptr<Scene> MainMenu::scene() {
    auto scene = Scene::create();
    scene->addChild(create());
    return scene;
}

std::unique_ptr<MainMenu> MainMenu::create() {
    auto layer = std::make_unique<MainMenu>();
    layer->init();
    return layer;
}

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
    if (!english) addCaption(*play, "games", {play->contentSize().width / 2, 48}, fs, 150);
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
    auto language =
        button(english ? "l_bt_flag1.png" : Utilities::append("l_bt_flag", flagNumber(code), ".png"), s,
               [this](MenuItem* b) { menuLanguage(b); });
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
        addCaption(*parents, "for_parents", {pw / 2 + 30, 58}, fs, 178);
        addCaption(*parents, "game_instructions", {pw / 2 + 30, 26}, fs, 178);
        addCaption(*rate, "please_rate_us", {rate->contentSize().width / 2, 18}, fs, 224);
        addCaption(*more, "more_games", {more->contentSize().width / 2, 16}, fs, 224);
    }

    auto playMenu = Menu::create();
    playMenu->addItem(std::move(play));
    playMenu->setPosition(0, 0);
    add(std::move(playMenu), 2);

    auto column = Menu::create();
    settingsButton_ = static_cast<ScaleButton*>(column->addItem(std::move(settings)));
    moreGamesButton_ = static_cast<ScaleButton*>(column->addItem(std::move(more)));
    parentsButton_ = static_cast<ScaleButton*>(column->addItem(std::move(parents)));
    rateButton_ = static_cast<ScaleButton*>(column->addItem(std::move(rate)));
    newsButton_ = static_cast<ScaleButton*>(column->addItem(std::move(news)));
    videoButton_ = static_cast<ScaleButton*>(column->addItem(std::move(video)));
    languageButton_ = static_cast<ScaleButton*>(column->addItem(std::move(language), 0, 6));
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

std::array<ScaleButton*, 6> MainMenu::gatedButtons() const {
    return {parentsButton_, rateButton_, moreGamesButton_, videoButton_, newsButton_, settingsButton_};
}

void MainMenu::startCheckButtons(float) {
    using Check = void (MainMenu::*)(float);
    static constexpr std::array<Check, 6> checks = {&MainMenu::checkParents, &MainMenu::checkRate,
                                                    &MainMenu::checkMore,    &MainMenu::checkYoutube,
                                                    &MainMenu::checkNews,    &MainMenu::checkSettings};
    static constexpr std::array<const char*, 6> names = {"checkParents", "checkRate", "checkMore",
                                                         "checkYoutube", "checkNews", "checkSettings"};
    const auto buttons = gatedButtons();
    bool any = false;
    for (ScaleButton* b : buttons) any = any || b->isSelected();
    if (!any) {
        // A finger that lets go loses its hold: only one press held for the whole second opens
        // anything, so taps and mashing never add up to a hold.
        if (holding_) {
            for (const char* name : names) unschedule(name);
        }
        holding_ = false;
        holdHint_->setVisible(false);
        return;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!holding_ && buttons[i]->isSelected()) {
            const Check check = checks[i];
            scheduleOnce(
                names[i], [this, check](float dt) { (this->*check)(dt); }, 1.0f);
            holding_ = true;
            holdHint_->setVisible(true);
        }
    }
}

void MainMenu::checkParents(float) {
    if (parentsButton_->isSelected()) menuParents(parentsButton_);
}
void MainMenu::checkRate(float) {
    if (rateButton_->isSelected()) menuRate(rateButton_);
}
void MainMenu::checkMore(float) {
    if (moreGamesButton_->isSelected()) menuMore(moreGamesButton_);
}
void MainMenu::checkYoutube(float) {
    if (videoButton_->isSelected()) menuYoutube(videoButton_);
}
void MainMenu::checkNews(float) {
    if (newsButton_->isSelected()) menuNews(newsButton_);
}
void MainMenu::checkSettings(float) {
    if (settingsButton_->isSelected()) menuSettings(settingsButton_);
}

void MainMenu::menuPlay(MenuItem*) {
    audio().playEffect("click.mp3");
    director().replaceScene(GameLayer::scene());
}

void MainMenu::menuSettings(MenuItem*) {
    audio().playEffect("click.mp3");
    log("the parent settings are not part of this version yet");
}

void MainMenu::menuLanguage(MenuItem*) {
    audio().playEffect("button.wav");
    store().setBool(keys::languageMainMenu, true);
    log("the language choice is not part of this version yet");
}

void MainMenu::menuRate(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::storeDetailsLink);
}

void MainMenu::menuParents(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::parentsPageLink);
}

void MainMenu::menuMore(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::moreGamesLink);
}

void MainMenu::menuNews(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::newsLink);
}

void MainMenu::menuYoutube(MenuItem*) {
    audio().playEffect("button.wav");
    Utilities::openURL(links::videoLink);
}

void MainMenu::nothing(MenuItem*) {}

void MainMenu::playNextSong(float) {
    themeStarted_ = true;
    audio().playMusic("kolirama.mp3", true);
}
