// Question: the feedback timers live on the container, so they all die with the question.
#include "game/frame/question.h"

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/fields.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/frame/activity.h"
#include "game/frame/game_layer.h"
#include "game/frame/nudge.h"
#include "game/progress/progress_record.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

// Runs one question from its entry on the stage to the celebration. onEnter builds the activity
// through the maker handed in, and that activity calls back here for sounds, stars, praise and
// frowns. Delayed reactions are named timers on this node, so a later event can call off an
// earlier one by its name. finalAnswer sets finished_; from then on a waiting frown and the
// children's return to rest do nothing, and the celebration follows on its own timer. The children
// belong to the parent GameLayer, and without one their pictures are left alone.
void playEffect(const std::string& name) { director().audio().playEffect(name); }

}  // namespace

std::unique_ptr<Question> Question::create() { return std::make_unique<Question>(); }

std::unique_ptr<Question> Question::questionWithNumber(int n, ActivityMaker makeActivity) {
    auto question = create();
    question->number_ = n;
    question->makeActivity_ = makeActivity;
    return question;
}

void Question::describe(Fields& fields) const {
    Layer::describe(fields);
    fields.add("number", number_).add("finished", finished_);
}

GameLayer* Question::screen() const { return dynamic_cast<GameLayer*>(parent()); }

// Searches by type because the nudge is a child here too.
Activity* Question::activity() const {
    for (Node* child : children()) {
        if (auto* activity = dynamic_cast<Activity*>(child)) return activity;
    }
    return nullptr;
}

void Question::onEnter() {
    Layer::onEnter();
    auto activity = makeActivity_ ? makeActivity_(number_) : nullptr;
    // With no activity nothing is recorded, and playing_ stays false, so countPlayTime adds
    // nothing on exit.
    if (!activity) return;
    // Tested before addChild, because the move leaves the pointer empty.
    const bool asked = dynamic_cast<Activity*>(activity.get()) != nullptr;
    addChild(std::move(activity), 0);
    if (asked && director().store().getBool(keys::nudge)) addChild(Nudge::create());
    ProgressRecord::get().questionStarted(number_);
    playing_ = true;
    startedAt_ = director().time();
}

void Question::onExit() {
    countPlayTime();
    Layer::onExit();
}

void Question::countPlayTime() {
    // Both finalAnswer and onExit come here; clearing playing_ lets the time count once, whichever
    // is first.
    if (!playing_) return;
    playing_ = false;
    ProgressRecord::get().addPlayTime(toSeconds(director().time() - startedAt_));
}

void Question::particle(const Node* item) {
    if (!item) return;
    auto stars = ParticleSystem::create("star.plist");
    stars->setAutoRemoveOnFinish(true);
    // The position is taken over unconverted, so the item's parent must share this layer's
    // coordinates.
    stars->setPosition(item->position());
    addChild(std::move(stars), 0);
}

void Question::playSound(const std::string& now, float delay, const std::string& later) {
    if (!now.empty()) playEffect(now);
    // An empty `later` leaves a word that is already waiting in place.
    if (!later.empty()) {
        scheduledSound_ = later;
        scheduleOnce(
            "playScheduledSound", [this](float dt) { playScheduledSound(dt); }, delay);
    }
}

void Question::playScheduledSound(float) { playEffect(scheduledSound_); }

void Question::rightAnswer(float) {
    // The connecting activities start this through a timer of the same name.
    unschedule("rightAnswer");
    scheduleOnce(
        "rightAnswerLag", [this](float dt) { rightAnswerLag(dt); }, 1.25f);
    playEffect("magic.mp3");
}

void Question::holdPraise() { unschedule("rightAnswerLag"); }

// Does not cancel a waiting praise: without holdPraise first, the praise of rightAnswer would
// still follow as a second one.
void Question::givePraise() { rightAnswerLag(1); }

void Question::rightAnswerLag(float) {
    if (english()) {
        // The remainder plus 1 gives 1 to 5: a draw of 7 plays correct_3.mp3. Other languages draw
        // from 1 to 3.
        playEffect(Utilities::append("correct_", static_cast<int>(random32() % 5 + 1), ".mp3"));
    } else {
        playEffect(Utilities::localizedSound(
            Utilities::append("correct_", static_cast<int>(random32() % 3 + 1), ".mp3")));
    }
    setKids("boy2.png", "girl2.png");
    scheduleOnce(
        "resetKids", [this](float dt) { resetKids(dt); }, 1.5f);
}

void Question::resetKids(float) {
    // givePraise after finalAnswer starts this timer anew: the celebration's pictures come at 1.0
    // s, and this check keeps them when the timer fires at 1.5 s.
    if (finished_) return;
    setKids("boy1.png", "girl1.png");
}

void Question::wrongAnswerLag(float) {
    if (finished_) return;
    // Set at the tap, not with the frown, so a question finished within the 0.7 s still counts as
    // having had a wrong tap.
    wrongTapped_ = true;
    // The frown waits so the tapped item's own sound is heard first; a right tap meanwhile that
    // finishes the question calls it off.
    scheduleOnce(
        "wrongAnswer",
        [this](float dt) {
            if (!finished_) wrongAnswer(dt);
        },
        0.7f);
}

void Question::wrongAnswer(float) {
    if (!finished_) wrongTapped_ = true;
    const std::string name = Utilities::append("wrong_", static_cast<int>(random32() % 3 + 1), ".mp3");
    playEffect(english() ? name : Utilities::localizedSound(name));
    setKids("boy4.png", "girl4.png");
    scheduleOnce(
        "resetKids", [this](float dt) { resetKids(dt); }, 1.5f);
}

void Question::finalAnswer(float) {
    // Must come before finished_ is set: a second call then reports nothing more.
    if (!finished_) ProgressRecord::get().questionFinished(number_, !wrongTapped_);
    countPlayTime();
    finished_ = true;
    playEffect("magic.mp3");
    scheduleOnce(
        "finalAnswerLag", [this](float dt) { finalAnswerLag(dt); }, 1.0f);
    unschedule("resetKids");
    unschedule("rightAnswerLag");
    // A connection's praise still waiting to start would otherwise come after the celebration.
    unschedule("rightAnswer");
}

void Question::celebrateAfter(float seconds) {
    // Works only between finalAnswer and the celebration. The old timer goes first, and the new
    // delay runs from this call.
    if (!isScheduled("finalAnswerLag")) return;
    unschedule("finalAnswerLag");
    scheduleOnce(
        "finalAnswerLag", [this](float dt) { finalAnswerLag(dt); }, seconds);
}

void Question::finalAnswerLag(float) {
    GameLayer* game = screen();
    if (!game) return;
    for (Sprite* kid : game->getKids()) {
        auto burst = ParticleSystem::create("stamp.plist");
        burst->setPosition(kid->position());
        // The bursts hang on the game layer, so they do not go away with the question.
        game->addChild(std::move(burst), 0);
    }
    setKids("boy3.png", "girl3.png");
    for (Sprite* kid : game->getKids()) kid->runAction(jumpBy(14, {0, 0}, 70, 20));
    int n = static_cast<int>(random32() % 6 + 1);
    // "happy3.mp3" is the English-only cheer.
    if (!english()) {
        while (n == 3) n = static_cast<int>(random32() % 6 + 1);
    }
    playEffect(Utilities::append("happy", n, ".mp3"));
}

void Question::setKids(const char* boyFrame, const char* girlFrame) {
    GameLayer* game = screen();
    if (!game) return;
    auto kids = game->getKids();
    // The boy is expected first and the girl second.
    if (kids.size() < 2) return;
    kids[0]->setFrame(boyFrame);
    kids[1]->setFrame(girlFrame);
}
