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

// The English buttons' words are drawn with a line of about a twelfth of their size.
constexpr float kOutlinePerUnit = 0.08f;
// The play button's green face: its centre and radius inside the dark ring, less a margin.
constexpr Vec2 kPlayFaceCentre = {130, 130};
constexpr float kPlayFaceRadius = 112;
// The least room between the two lines of the parents' button.
constexpr float kLineGap = 4;

std::unique_ptr<ScaleButton> button(const std::string& file, float scale, MenuItem::Callback callback) {
    auto b = ScaleButton::itemWithFiles(file, file, std::move(callback));
    b->setScale(scale);
    return b;
}

// A translated caption on a button, in the button's own coordinates.
Label* addCaption(Node& button, const std::string& key, Vec2 at, float size, float greatestWidth) {
    auto label = Label::create(Utilities::localizedString(key), Utilities::localFont(), size);
    label->setColor({255, 255, 255});
    // White on a dark line, as the English buttons' drawn words are.
    const float outline = size * kOutlinePerUnit;
    label->setOutline({43, 43, 58}, outline);
    shrinkToWidth(*label, greatestWidth - 2 * outline);
    label->setPosition(at);
    return button.add(std::move(label));
}

// The column's buttons are drawn with a 3-unit border; the glyphs of their captions stay this far
// from the picture's top and bottom edges, so no stroke, dot or descender of any script reaches it.
constexpr float kCaptionMargin = 10;

}  // namespace

std::unique_ptr<Scene> MainMenu::scene() { return remadeOnResize(sceneOf(create()), &MainMenu::scene); }

std::unique_ptr<MainMenu> MainMenu::create() { return buildLayer(&MainMenu::init); }

// The buttons of the column on the right and the settings button under play, made before they are
// added: their captions come first, then the play menu and the column take them.
struct MainMenu::Column {
    std::unique_ptr<ScaleButton> parents, rate, more, video, news, language, settings;
};

void MainMenu::init() {
    startMusic();
    const float columnX = addScenery();
    auto play = playButton();
    Column column = columnButtons(columnX, play->position());
    if (!english()) addCaptions(column);

    auto playMenu = Menu::create();
    playMenu->addItem(std::move(play));
    playMenu->setPosition(0, 0);
    add(std::move(playMenu), 2);
    addColumn(std::move(column));

    store().flush();
}

void MainMenu::startMusic() {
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
}

float MainMenu::addScenery() {
    const Size window = director().windowSize();
    const float W = window.width;
    const float H = window.height;

    auto* background = add(Sprite::createWithFile("background.png"), 0);
    background->setPosition(W / 2, H / 2);
    float bgScale = W / 1024;
    if (background->contentSize().height * bgScale < H) bgScale = H / 640;
    background->setScale(bgScale);

    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    const float s = inner->scale();
    log("SIZE : %f", s);
    inner_ = add(std::move(inner), 2);

    auto* overlay = add(Sprite::createWithFile("l_intro_overlay.png"), 0);
    overlay->setScale(s);
    overlay->setAnchorPoint({1, 0});
    overlay->setPosition(W, 0);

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

    // The column stands in the middle of the overlay.
    return W - overlay->contentSize().width * s / 2;
}

std::unique_ptr<ScaleButton> MainMenu::playButton() {
    const Size window = director().windowSize();
    auto play = button(english() ? "btn_play.png" : "l_bt_Play.png", inner_->scale(),
                       [this](MenuItem* b) { menuPlay(b); });
    // As large as the word drawn on the English button; a long word shrinks to the button's width
    // and into its green face.
    if (!english())
        keepInCircle(*addCaption(*play, "games", {play->contentSize().width / 2, 58}, 46, 150),
                     kPlayFaceCentre, kPlayFaceRadius);
    play->setPosition(window.width / 2.5f, window.height / 2);
    play->startScaleUpDown();
    return play;
}

MainMenu::Column MainMenu::columnButtons(float x, Vec2 playAt) {
    const bool english = ::english();
    const float s = inner_->scale();
    const Vec2 p = inner_->position();
    const float y0 = 487 * s + p.y / s;
    const float d = 84 * s;
    auto gated = [this](MenuItem* b) { nothing(b); };
    Column c;
    c.parents = button(english ? "bt_forparents.png" : "l_bt_forparents.png", s, gated);
    c.parents->setPosition(x, y0);
    const Vec2 top = c.parents->position();
    c.rate = button(english ? "bt_kolrate.png" : "l_bt_kolrate.png", s, gated);
    c.rate->setPosition(top.x, top.y - d);
    c.more = button(english ? "bt_games.png" : "l_bt_games.png", s, gated);
    c.more->setPosition(top.x, top.y - 2 * d);
    c.video = button("l_bt_youtube.png", s, gated);
    c.video->setPosition(top.x - 66 * s, top.y - 3 * d);
    c.news = button("l_bt_news.png", s, gated);
    c.news->setPosition(top.x + 66 * s, top.y - 3 * d);
    const std::string flag =
        english
            ? "l_bt_flag1.png"
            : Utilities::append("l_bt_flag", Utilities::languageNumber(Utilities::languageString()), ".png");
    c.language = button(flag, s, [this](MenuItem* b) { menuLanguage(b); });
    c.language->setPosition(top.x, top.y - 4 * d);
    c.language->setTag(6);

    holdHint_ = add(Sprite::createWithFile("hold.png"), 0);
    holdHint_->setScale(s);
    holdHint_->setVisible(false);
    holdHint_->setPosition(x, y0 + d);

    c.settings = button("bt_Setting.png", s, gated);
    c.settings->setPosition(playAt.x + 175 * s, playAt.y - 200 * s);

    auto* connector = add(Sprite::createWithFile("connector.png"), 0);
    connector->setScale(s);
    connector->setPosition(c.settings->position().x - 60 * s, c.settings->position().y + 60 * s);
    connector->setRotation(-15);
    return c;
}

// The English buttons carry their words in the picture; the other languages write them on it.
void MainMenu::addCaptions(Column& c) {
    const std::string& code = Utilities::languageString();
    const float fs = (code == "ar" || code == "fa") ? 32 : 24;
    const float pw = c.parents->contentSize().width;
    Label* upper = addCaption(*c.parents, "for_parents", {pw / 2 + 30, 58}, fs, 178);
    Label* lower = addCaption(*c.parents, "game_instructions", {pw / 2 + 30, 26}, fs, 178);
    keepApart(*upper, *lower, kLineGap);
    keepOnTheFace({upper, lower}, kCaptionMargin, c.parents->contentSize().height - kCaptionMargin);
    keepOnTheFace({addCaption(*c.rate, "please_rate_us", {c.rate->contentSize().width / 2, 18}, fs, 224)},
                  kCaptionMargin, c.rate->contentSize().height - kCaptionMargin);
    keepOnTheFace({addCaption(*c.more, "more_games", {c.more->contentSize().width / 2, 16}, fs, 224)},
                  kCaptionMargin, c.more->contentSize().height - kCaptionMargin);
}

void MainMenu::addColumn(Column column) {
    auto menu = Menu::create();
    auto* settings = static_cast<ScaleButton*>(menu->addItem(std::move(column.settings)));
    auto* more = static_cast<ScaleButton*>(menu->addItem(std::move(column.more)));
    auto* parents = static_cast<ScaleButton*>(menu->addItem(std::move(column.parents)));
    auto* rate = static_cast<ScaleButton*>(menu->addItem(std::move(column.rate)));
    auto* news = static_cast<ScaleButton*>(menu->addItem(std::move(column.news)));
    auto* video = static_cast<ScaleButton*>(menu->addItem(std::move(column.video)));
    menu->addItem(std::move(column.language), 0, 6);
    gates_ = {{{parents, links::parentsPageLink, "checkParents"},
               {rate, links::storeDetailsLink, "checkRate"},
               {more, links::moreGamesLink, "checkMore"},
               {video, links::videoLink, "checkYoutube"},
               {news, links::newsLink, "checkNews"},
               {settings, nullptr, "checkSettings", &MainMenu::menuSettings}}};
    menu->setPosition(0, 0);
    add(std::move(menu), 1);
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
