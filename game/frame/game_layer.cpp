// GameLayer: a fresh screen is built for every question. Its entry draws the activity; its next
// call of nextQuestion (3.5 s after the question is done) counts the question and replaces it.
#include "game/frame/game_layer.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/frame/activity.h"
#include "game/frame/crayon_symbols.h"
#include "game/frame/question.h"
#include "game/frame/scale_button.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

std::string crayonFrame(int i) { return Utilities::append("cp_", i + 1, ".png"); }

int drawActivity() { return static_cast<int>(random32() % kActivities + 1); }

}  // namespace

std::unique_ptr<Scene> GameLayer::scene(const ScreenLinks& links) {
    auto scene = Scene::create();
    auto layer = create(links);
    Utilities::placeInnerLayer(*layer);
    log("NEW POS : %f, %f", layer->position().x, layer->position().y);
    GameLayer* screen = layer.get();
    scene->addChild(std::move(layer));
    // A tablet turned during a question lays it out again where it is: the child keeps the question.
    scene->setRelayout([screen] { screen->relayout(); });
    return scene;
}

void GameLayer::relayout() {
    setContentSize(director().windowSize());
    Utilities::placeInnerLayer(*this);
    // Before its entry there is nothing by the window's edges yet.
    if (!boy_) return;
    placeByWindowEdges();
    if (Activity* activity = question_ ? question_->activity() : nullptr) activity->followWindowEdges();
}

std::unique_ptr<GameLayer> GameLayer::create(const ScreenLinks& links) {
    return std::make_unique<GameLayer>(links);
}

void GameLayer::onEnter() {
    Layer::onEnter();
    setBackKeyEnabled(true);
    if (store().getBool(keys::optionsSound)) director().audio().setMusicVolume(0.2f);
    question_ = nullptr;

    auto* background = add(Sprite::createWithFile("bg.png"), 0);
    background->setScale(1.15f);
    background->setPosition(512, 320);

    addCrayonsToScene();
    nextQuestion(0);

    boy_ = add(Sprite::createWithFrame("boy1.png"), 2);
    boyBlink_ = boy_->add(Sprite::createWithFrame("blink.png"));
    boyBlink_->setPosition(90, 178);
    boyBlink_->setVisible(false);

    girl_ = add(Sprite::createWithFrame("girl1.png"), 2);
    girlBlink_ = girl_->add(Sprite::createWithFrame("blink.png"));
    girlBlink_->setPosition(90, 178);
    girlBlink_->setVisible(false);

    bar_ = add(Sprite::createWithFile("pinkbar.png"), 0);

    auto backButton =
        ScaleButton::itemWithFiles("bt_Back.png", "bt_Back.png", [this](MenuItem* b) { back(b); });
    backButton->setScale(0.7f);
    auto menu = Menu::create();
    backButton_ = menu->addItem(std::move(backButton));
    menu->setPosition(0, 0);
    add(std::move(menu), 0);
    placeByWindowEdges();

    schedule(
        "blink", [this](float dt) { blink(dt); }, 0.4f);
}

void GameLayer::placeByWindowEdges() {
    const Vec2 o = position();
    const float s = scale();
    // A celebration's jump would bring a child back to where it stood before.
    for (Sprite* kid : {boy_, girl_}) kid->stopAllActions();
    boy_->setPosition(934 + o.x / s, 110 - o.y / s);
    girl_->setPosition(94 - o.x / s, 110 - o.y / s);

    // The bar hugs the window's top edge and spans the whole window, as the children and the back
    // button follow its edges: stretched to twice its width, or more where the window is wider.
    // (Taking the screen's offset undivided by its scale, right only at scale 1, pushes the bar off
    // the top of a scaled tall window and leaves the right end of a wide one bare.)
    const Size barSize = bar_->contentSize();
    bar_->setPosition(512, 640 + o.y / s - barSize.height / 2);
    const float windowWidth = 1024 + 2 * o.x / s;
    bar_->setScaleX(barSize.width > 0 ? std::max(2.0f, windowWidth / barSize.width) : 2.0f);

    backButton_->setPosition(43 - o.x / s, 640 + o.y / s - 43);
}

void GameLayer::addCrayonsToScene() {
    const float xs[4] = {380, 468, 556, 644};
    const int active = getActiveColorNumber();
    auto menu = Menu::create();
    for (int i = 0; i < 4; ++i) {
        auto crayon =
            MenuItem::create(Sprite::createWithFrame(crayonFrame(i)), Sprite::createWithFrame(crayonFrame(i)),
                             [this](MenuItem* c) { btnCrayon(c); });
        crayon->setPosition(xs[i], i == active ? 62 : -8);
        // On the tip, which shows also while the crayon rests.
        const Size size = crayon->contentSize();
        crayonSymbols::add(*crayon, i, {size.width / 2, size.height * 0.74f}, 30);
        menu->addItem(std::move(crayon));
    }
    menu->setPosition(0, 0);
    crayonMenu_ = add(std::move(menu), 255);
}

Color3 GameLayer::crayonColour(int crayon) {
    constexpr Color3 kColours[4] = {{0, 124, 255}, {98, 214, 0}, {255, 192, 0}, {230, 0, 0}};
    return kColours[crayon >= 0 && crayon < 4 ? crayon : 0];
}

Color3 GameLayer::getActiveColor() const { return crayonColour(getActiveColorNumber()); }

// A stored crayon outside the four counts as the first, for the colour and for judging a pattern.
int GameLayer::getActiveColorNumber() const {
    const int n = store().getInt(keys::whichCrayon);
    return n >= 0 && n < 4 ? n : 0;
}

std::vector<Sprite*> GameLayer::getKids() const {
    if (!boy_ || !girl_) return {};
    return {boy_, girl_};
}

int GameLayer::nbOpenedActivities() {
    int n = 0;
    for (int i = 1; i <= kActivities; ++i) n += canPlay(i) ? 1 : 0;
    return n;
}

bool GameLayer::canPlay(int n) { return store().getBool(keys::options(n)); }

void GameLayer::btnCrayon(MenuItem* sender) {
    director().audio().playEffect("changepencil.mp3");
    const auto crayons = crayonMenu_->items();
    for (std::size_t i = 0; i < crayons.size(); ++i) {
        if (crayons[i] == sender) store().setInt(keys::whichCrayon, static_cast<int>(i));
    }
    store().flush();
    for (MenuItem* crayon : crayons) crayon->setPosition(crayon->position().x, -8);
    sender->setPosition(sender->position().x, 70);
}

void GameLayer::blink(float) {
    unschedule("blink");
    boyBlink_->setVisible(true);
    girlBlink_->setVisible(true);
    schedule(
        "blink", [this](float dt) { blink(dt); }, static_cast<float>(2 + random32() % 3));
    schedule(
        "deblink", [this](float dt) { deblink(dt); }, 0.1f);
}

void GameLayer::deblink(float) {
    unschedule("deblink");
    boyBlink_->setVisible(false);
    girlBlink_->setVisible(false);
}

void GameLayer::back(MenuItem*) {
    director().audio().playEffect("button.wav");
    if (links_.back) links_.back();
}

int GameLayer::chooseActivity(int last) {
    int r = drawActivity();
    const int opened = nbOpenedActivities();
    if (opened == 1) {
        for (int n = 1; n <= kActivities; ++n) {
            if (canPlay(n)) r = n;
        }
        return r;
    }
    if (opened == 0) {
        // A store with every activity off (edited by hand or damaged) would never find one: play
        // among all of them instead, and leave the store as it is.
        warn("no activity is switched on; playing all of them");
        while (r == last) r = drawActivity();
        return r;
    }
    while (r == last || !canPlay(r)) r = drawActivity();
    return r;
}

void GameLayer::nextQuestion(float) {
    unschedule("nextQuestion");
    int n = store().getInt(keys::nbRightQuestionsInRow);
    const int last = store().getInt(keys::lastQuestionNumber);

    if (question_) {
        n = n + 1;
        if (n == 3) {
            n = 0;
            if (links_.stampBoard) links_.stampBoard();
        } else {
            director().replaceScene(slideInFromTop(0.5f, GameLayer::scene(links_)));
        }
        store().setInt(keys::nbRightQuestionsInRow, n);
        return;
    }

    store().setInt(keys::nbRightQuestionsInRow, n);
    director().audio().playEffect("page.mp3");
    const int r = chooseActivity(last);
    auto question = Question::questionWithNumber(r, links_.activity);
    store().setInt(keys::lastQuestionNumber, r);
    question_ = add(std::move(question), 100, 100);
}
