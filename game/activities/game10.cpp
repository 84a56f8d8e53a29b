// Game10: the three numbers are distinct, 2 to 8; the row is as long as the right one and centred
// on x 512. In English the question comes in three recordings ("How many", the pictures' word,
// "do you see?"); the other languages have it whole, one recording per kind of picture.
#include "game/activities/game10.h"

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/frame/question.h"
#include "game/util/draw_new.h"
#include "game/util/services.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[3] = {{270, 288}, {512, 288}, {754, 288}};
constexpr const char* kPlurals[3] = {"balloons", "socks", "strawberries"};

// The praise is said when the count is over; the cheer follows once the language's longest praise
// is over (the voice check keeps every praise within these times, as "delays.tsv" holds them).
const std::vector<LanguageDelay> kCheerAfterPraise = {{"en", 1.0f}, {"jp", 1.5f}, {"fr", 1.8f}, {"ge", 1.0f},
                                                      {"tc", 1.2f}, {"sc", 1.2f}, {"ko", 1.6f}, {"sp", 1.6f},
                                                      {"ru", 1.0f}, {"fa", 1.2f}, {"bp", 2.4f}, {"ar", 1.0f}};

float cheerAfterPraise() {
    const std::string& code = Utilities::languageString();
    for (const LanguageDelay& d : kCheerAfterPraise)
        if (d.code == code) return d.seconds;
    return 1.0f;
}

// A child counting things in Korean says 하나, 둘, 셋, not the digits' names 일, 이, 삼: the count
// has its own words there; the number pictures keep the digits' names.
std::string countWord(int n) {
    const bool ownWords = Utilities::languageString() == "ko";
    return Utilities::localizedSound(Utilities::append(ownWords ? "count" : "", n, ".mp3"));
}

}  // namespace

PickOneContent Game10::chooseContent() {
    // Numbers from 2 to 8, each unlike those before it.
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        numbers_[i] =
            drawNew(std::span(numbers_.data(), i), [] { return static_cast<int>(random32() % 7 + 2); });
    const int right = static_cast<int>(random32() % 3);
    kind_ = static_cast<int>(random32() % 3);
    if (kind_ == 0) {
        picture_ = Utilities::append("balloon", static_cast<int>(random32() % 3 + 1), ".png");
    } else {
        picture_ = kind_ == 1 ? "sock.png" : "strawberry.png";
    }
    pictureCount_ = numbers_[static_cast<std::size_t>(right)];
    countingIndex_ = 0;
    counting_ = false;

    PickOneContent content;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(numbers_[static_cast<std::size_t>(i)]);
        content.items.push_back(
            {kSlots[i], n + ".png", "f-" + n + ".png", i == right, Utilities::localizedSound(n + ".mp3")});
    }
    const std::string plural = kPlurals[kind_];
    content.banner = {"How many " + plural + " do you see?", "how_many_" + plural, ""};
    content.voice = {
        "qgame10-1.mp3", plural + ".mp3", 0.7f, {}, Utilities::append("qgame10-", kind_ + 1, ".mp3")};
    return content;
}

// The row stands above the numbers, over everything else of the question.
void Game10::addAfterItems() {
    const float offset = 50.0f * static_cast<float>(9 - pictureCount_);
    for (int j = 0; j < pictureCount_; ++j) {
        Sprite* picture = add(Sprite::createWithFrame(picture_), 255);
        picture->setPosition(112 + 100.0f * static_cast<float>(j) + offset, 456);
        countedPictures_.push_back(picture);
    }
}

void Game10::onExit() {
    countedPictures_.clear();
    PickOneActivity::onExit();
}

// Once the right number is tapped the count has the floor: the speaker button asks nothing.
void Game10::askQuestion() {
    if (counting_) return;
    PickOneActivity::askQuestion();
    if (english()) {
        schedule(
            "playLastSound", [this](float dt) { playLastSound(dt); }, 2.0f);
    }
}

void Game10::playLastSound(float) {
    unschedule("playLastSound");
    director().audio().playEffect("qgame10-3.mp3");
}

// Counting starts 0.8 s after the right tap and goes on every 0.7 s. No other voice may speak into
// the count: the rest of the English question is called off, and the praise waits until the last
// number has had its 0.7 s; then the question ends.
void Game10::lastRightTap() {
    counting_ = true;
    unschedule("playLastSound");
    if (Question* q = container()) q->holdPraise();
    schedule(
        "startCountingItems", [this](float dt) { startCountingItems(dt); }, 0.8f);
}

void Game10::startCountingItems(float) {
    log("START COUNTING ITEMS");
    unschedule("startCountingItems");
    if (countingIndex_ >= static_cast<int>(countedPictures_.size())) return;
    countedPictures_[static_cast<std::size_t>(countingIndex_)]->runAction(
        sequence(scaleTo(0.12f, 1.2f), delay(0.8f), scaleTo(0.12f, 1.0f)));
    ++countingIndex_;
    director().audio().playEffect(countWord(countingIndex_));
    if (countingIndex_ == pictureCount_) {
        scheduleOnce(
            "countSaid", [this](float) { countSaid(); }, 0.7f);
        return;
    }
    log("RESCHEDULE");
    schedule(
        "startCountingItems", [this](float dt) { startCountingItems(dt); }, 0.7f);
}

void Game10::countSaid() {
    log("GAME DONE");
    Question* q = container();
    if (q) q->givePraise();
    gameDone();
    if (q) q->celebrateAfter(cheerAfterPraise());
}
