// Activity: the shared pieces of every activity's screen and its end.
#include "game/frame/activity.h"

#include "engine/core/director.h"
#include "engine/platform/store.h"
#include "game/frame/game_layer.h"
#include "game/frame/question.h"
#include "game/frame/scale_button.h"
#include "game/util/captions.h"
#include "game/util/services.h"
#include "game/util/utilities.h"

using namespace engine;

// Letter 3 makes "l3.mp3", which is localised only for the five codes compared here.
std::string letterItemSound(int letter) {
    const std::string name = Utilities::append("l", letter, ".mp3");
    const std::string& code = Utilities::languageString();
    const bool own = code == "fr" || code == "sp" || code == "bp" || code == "ge" || code == "en";
    return own ? Utilities::localizedSound(name) : name;
}

// Null while the parent is missing or is not a Question, so callers check the result before using
// it.
Question* Activity::container() const { return dynamic_cast<Question*>(parent()); }

GameLayer* Activity::screen() const {
    Question* q = container();
    return q ? q->screen() : nullptr;
}

// Dividing by the scale turns the screen's position into design units: a position of 96 at scale
// 1.5 gives 64. Without a screen the offset is zero, which puts the edges at those of the design
// area.
Vec2 Activity::screenOffset() const {
    GameLayer* game = screen();
    if (!game) return {0, 0};
    return {game->position().x / game->scale(), game->position().y / game->scale()};
}

std::string Activity::bannerText(const BannerText& banner) {
    if (english()) return banner.english;
    std::string text = Utilities::localizedString(banner.key);
    if (!banner.replacement.empty())
        text = Utilities::replaceStringWithStringFromString("XXXX", banner.replacement, text);
    return text;
}

namespace {
// The back and speaker buttons stand this far in from the window's sides, at 0.7 of their
// 110-unit pictures; the banner keeps kBannerClear from them.
constexpr float kButtonInset = 43;
constexpr float kButtonHalfWidth = 0.7f * 55;
constexpr float kBannerClear = 10;
constexpr float kBannerWidest = 870;
}  // namespace

Label* Activity::addBanner(const std::string& text) {
    auto label = Label::create(text, Utilities::localFont(), 40);
    label->setColor({255, 255, 255});
    bannerLabel_ = add(std::move(label));
    placeBanner();
    return bannerLabel_;
}

void Activity::placeBanner() {
    // Back to full size first, so that a resize does not build on the shrink left by an earlier
    // window.
    bannerLabel_->setScale(1);
    bannerLabel_->setPosition(512, screenOffset().y + 640 - 43);
    // On a 4:3 window the buttons stand at the design area's edges, closer than on a wide one.
    const float room = 2 * (512 + screenOffset().x - kButtonInset - kButtonHalfWidth - kBannerClear);
    // With no side offset, room is 2 * (512 - 43 - 38.5 - 10) = 841 units; from an offset of 14.5
    // on, the 870 limit decides.
    shrinkToWidth(*bannerLabel_, std::min(kBannerWidest, room));
}

ScaleButton* Activity::addSpeakerButton() {
    auto button =
        ScaleButton::itemWithFiles("bt_Speaker.png", "bt_Speaker.png", [this](MenuItem*) { askQuestion(); });
    button->setScale(0.7f);
    auto menu = Menu::create();
    speakerButton_ = static_cast<ScaleButton*>(menu->addItem(std::move(button)));
    // With the menu at the origin, the button's position is in the activity's own units.
    menu->setPosition(0, 0);
    add(std::move(menu));
    placeSpeaker();
    return speakerButton_;
}

void Activity::placeSpeaker() {
    const Vec2 o = screenOffset();
    speakerButton_->setPosition(o.x + 1024 - kButtonInset, o.y + 640 - 43);
}

// GameLayer::relayout calls this after placing itself, since both placements read its new position
// and scale. Either pointer is null if the activity never added that piece.
void Activity::followWindowEdges() {
    if (bannerLabel_) placeBanner();
    if (speakerButton_) placeSpeaker();
}

void Activity::speak(const QuestionVoice& voice) {
    Question* q = container();
    if (!q) return;
    // English ignores the delay table, localQuestion and togetherWord.
    if (english()) {
        q->playSound(voice.question, voice.englishDelay, voice.word);
        return;
    }
    if (!voice.localQuestion.empty()) {
        q->playSound(Utilities::localizedSound(voice.localQuestion), 0, "");
        return;
    }
    float delay = 0;
    if (!voice.delays.empty()) {
        const std::string& code = Utilities::languageString();
        const auto d = std::find_if(voice.delays.begin(), voice.delays.end(),
                                    [&code](const LanguageDelay& d) { return d.code == code; });
        if (d == voice.delays.end()) return;
        delay = d->seconds;
    }
    // A delay of 0.01 s counts as together, so "q3.mp3" replaces "3.mp3"; from 0.05 s on, the
    // plain word is played.
    const bool together = delay < 0.05f && !voice.togetherWord.empty();
    q->playSound(Utilities::localizedSound(voice.question), delay,
                 Utilities::localizedSound(together ? voice.togetherWord : voice.word));
}

void Activity::gameDone() {
    GameLayer* game = screen();
    Question* q = container();
    if (!game || !q) return;
    // The timer runs on the screen under the name that GameLayer::nextQuestion unschedules, so it
    // fires once. As question_ is set by then, that call counts the question and changes the
    // scene.
    game->schedule(
        "nextQuestion", [game](float dt) { game->nextQuestion(dt); }, 3.5f);
    q->finalAnswer(1);
}
