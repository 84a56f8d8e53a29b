// Progress: everything lives in the inner layer; the record's part (tiles and week) sits in its
// own node, built again when the record is cleared. Bars and stars are white pictures tinted
// here, so one picture serves every colour.
#include "game/menus/progress.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/menu.h"
#include "engine/platform/store.h"
#include "game/menus/back_button.h"
#include "game/menus/hold_button.h"
#include "game/menus/page_top.h"
#include "game/menus/settings.h"
#include "game/progress/progress_record.h"
#include "game/util/captions.h"
#include "game/util/screen.h"
#include "game/util/services.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr int kColumns = 6;
constexpr Color3 kInk{43, 43, 58};  // the outlines' dark, readable on sky and grass
constexpr Color3 kGold{255, 200, 0};
constexpr Color3 kDim{120, 120, 135};
constexpr Color3 kGreen{98, 214, 0};
constexpr Color3 kBlue{0, 124, 255};
constexpr float kBarWidth = 140;  // design units of the longest bar; the picture is 100 wide
constexpr float kWeekHeight = 80;

std::string text(const std::string& key) { return Utilities::localizedString(key); }

std::string withNumber(const std::string& key, int n) {
    return Utilities::replaceStringWithStringFromString("XXXX", std::to_string(n), text(key));
}

Label* addLabel(Node& parent, const std::string& s, float size, Vec2 at, Vec2 anchor = {0.5f, 0.5f},
                Color3 colour = kInk) {
    auto label = Label::create(s, Utilities::localFont(), size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return parent.add(std::move(label), 1);
}

Sprite* addBar(Node& parent, Vec2 at, Vec2 anchor, float width, float height, Color3 colour) {
    auto bar = Sprite::createWithFile("progress_bar.png");
    const Size size = bar->contentSize();
    bar->setAnchorPoint(anchor);
    bar->setPosition(at);
    if (size.width > 0 && size.height > 0) {
        bar->setScaleX(width / size.width);
        bar->setScaleY(height / size.height);
    }
    bar->setColor(colour);
    return parent.add(std::move(bar), 0);
}

// How long ago a day was, as a parent reads it.
std::string dayText(int daysAgo) {
    if (daysAgo <= 0) return text("progress_today");
    if (daysAgo == 1) return text("progress_yesterday");
    return withNumber("progress_days_ago", daysAgo);
}

int minutes(std::int64_t seconds) { return static_cast<int>((seconds + 30) / 60); }

}  // namespace

std::unique_ptr<Scene> Progress::scene() { return remadeOnResize(sceneOf(create()), &Progress::scene); }

std::unique_ptr<Progress> Progress::create() { return buildLayer(&Progress::init); }

void Progress::init() {
    setBackKeyEnabled(true);
    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    inner_ = add(std::move(inner), 0);

    addPageTop(*inner_, text("progress"));

    addBackButton(*inner_, [this](MenuItem* b) { back(b); });
    clear_ = std::make_unique<HoldButton>(*inner_, text("progress_hold_clear"), kClearHold);
    board_ = inner_->add(std::make_unique<Node>(), 1);
    showRecord();
}

void Progress::onEnter() {
    Layer::onEnter();
    schedule("checkHold", [this](float dt) { checkHold(dt); });
}

void Progress::showRecord() {
    board_->removeAllChildren();
    const ProgressRecord& record = ProgressRecord::get();
    std::vector<int> played;
    int mostFinished = 1;
    for (int n = 1; n <= kActivities; ++n) {
        const ProgressRecord::Activity a = record.activity(n);
        if (a.lastDay < 0) continue;
        played.push_back(n);
        mostFinished = std::max(mostFinished, a.finished);
    }
    // A first visit says what the page will show.
    if (played.empty()) {
        addLabel(*board_, text("progress_none"), 32, {512, 380});
        shrinkToWidth(*addLabel(*board_, text("progress_explain"), 24, {512, 330}), 860);
    }
    addLegend(*board_);
    for (std::size_t i = 0; i < played.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        addTile(*board_, played[i], {112 + 160.0f * column, 490 - 135.0f * row}, mostFinished);
    }
    addWeek(*board_);
}

// The icon, the finished questions as a number and a bar, three stars for the share right at the
// first tap, and the day it was last played.
void Progress::addTile(Node& board, int activity, Vec2 at, int mostFinished) {
    const ProgressRecord::Activity a = ProgressRecord::get().activity(activity);
    // The settings' icons: English names on the atlas ones, a blank band on the others.
    auto* icon = board.add(store().getBool(keys::english)
                               ? Sprite::createWithFrame(Utilities::append("act", activity, ".png"))
                               : Sprite::createWithFile(Utilities::append("l_act", activity, ".png")),
                           0);
    icon->setScale(0.5f);
    icon->setPosition(at.x - 36, at.y + 14);

    const int stars =
        a.finished > 0 ? static_cast<int>((3LL * a.rightAtFirstTap + a.finished / 2) / a.finished) : 0;
    for (int s = 0; s < 3; ++s) {
        auto* star = board.add(Sprite::createWithFile("sym_4.png"), 0);
        star->setScale(0.45f);
        star->setPosition(at.x + 16 + 26.0f * s, at.y + 40);
        star->setColor(s < stars ? kGold : kDim);
    }
    // Between the icon and the next tile, however large the count a record holds.
    shrinkToWidth(*addLabel(board, std::to_string(a.finished), 30, {at.x + 42, at.y + 2}), 90);
    addBar(board, {at.x - 70, at.y - 32}, {0, 0.5f}, kBarWidth, 16, kDim);
    const float filled = kBarWidth * static_cast<float>(a.finished) / static_cast<float>(mostFinished);
    if (a.finished > 0) addBar(board, {at.x - 70, at.y - 32}, {0, 0.5f}, std::max(filled, 16.0f), 16, kGreen);
    shrinkToWidth(*addLabel(board, dayText(ProgressRecord::today() - a.lastDay), 18, {at.x, at.y - 56}), 150);
}

// What a tile's stars and bar mean, in one row between the tiles and the week, each sign before
// its words; in Arabic and Persian the row reads from the right, mirrored about the page's middle.
void Progress::addLegend(Node& board) {
    constexpr float y = 140;
    const bool rightToLeft = Utilities::writesRightToLeft();
    const auto at = [rightToLeft](float x) {
        return Vec2{rightToLeft ? Utilities::designWidth() - x : x, y};
    };
    const Vec2 onward{rightToLeft ? 1.0f : 0.0f, 0.5f};  // the words and the bar run on from where they start
    auto* star = board.add(Sprite::createWithFile("sym_4.png"), 0);
    star->setScale(0.45f);
    star->setPosition(at(250));
    star->setColor(kGold);
    shrinkToWidth(*addLabel(board, text("progress_stars"), 20, at(270), onward), 240);
    addBar(board, at(560), onward, 40, 16, kGreen);
    shrinkToWidth(*addLabel(board, text("progress_finished"), 20, at(610), onward), 240);
}

// One bar a day, today on the right in green, and the minutes today and over the week.
void Progress::addWeek(Node& board) {
    const ProgressRecord& record = ProgressRecord::get();
    int most = 60;
    for (int d = 0; d < ProgressRecord::kWeek; ++d) most = std::max(most, record.secondsPlayed(d));
    for (int d = 0; d < ProgressRecord::kWeek; ++d) {
        const float x = 70 + 46.0f * static_cast<float>(ProgressRecord::kWeek - 1 - d);
        addBar(board, {x, 40}, {0.5f, 0}, 34, kWeekHeight, kDim);
        const int seconds = record.secondsPlayed(d);
        if (seconds > 0) {
            const float h =
                std::max(12.0f, kWeekHeight * static_cast<float>(seconds) / static_cast<float>(most));
            addBar(board, {x, 40}, {0.5f, 0}, 34, h, d == 0 ? kGreen : kBlue);
        }
    }
    shrinkToWidth(
        *addLabel(board, text("progress_today"), 16, {70 + 46.0f * (ProgressRecord::kWeek - 1), 26}), 60);
    shrinkToWidth(*addLabel(board, withNumber("progress_time_today", minutes(record.secondsPlayed(0))), 26,
                            {400, 102}, {0, 0.5f}),
                  260);
    shrinkToWidth(*addLabel(board, withNumber("progress_time_week", minutes(record.secondsThisWeek())), 26,
                            {400, 62}, {0, 0.5f}),
                  260);
}

// One press held for the whole two seconds clears the record once; letting go starts again, and
// so does a lift and a new press in the same frame.
void Progress::checkHold(float dt) {
    if (!clear_->held(dt)) return;
    director().audio().playEffect("button.wav");
    ProgressRecord::get().clear();
    showRecord();
}

void Progress::back(MenuItem*) {
    director().audio().playEffect("button.wav");
    director().replaceScene(Settings::scene());
}
