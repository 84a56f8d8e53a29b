// ConnectingActivity: one finger draws one line at a time. A drag that ends anywhere but on the
// partner, or that the system takes away, leaves nothing half drawn: the picture shrinks back and
// the line goes (only a drop the child made is a wrong answer). Connection n uses line n, so the
// lines already drawn stay.
#include "game/frame/connecting.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/input/touch.h"
#include "engine/platform/random.h"
#include "game/frame/crayon_symbols.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/draw_new.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

// Claimed before the layers of the screen and after every menu.
constexpr int kTouchPriority = 1;
// The line picture is 776 units long: a drag of 776 units draws it at scale 1.
constexpr float kLineHalfLength = 388;
// The angle is computed with 3.1416 rather than pi, so a line leans as the game always drew it.
constexpr double kPi = 3.1416f;
// Lines are drawn over the pictures; a finished line wears its crayon's symbol over its middle.
constexpr int kLineZ = 255;
constexpr float kLineSymbol = 30;

// A permutation of 0, 1, 2: each place drawn again until it differs from those before.
std::array<int, 3> drawOrder() {
    std::array<int, 3> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = drawNew(std::span(order.data(), i), [] { return static_cast<int>(random32() % 3); });
    return order;
}

}  // namespace

void ConnectingActivity::onEnter() {
    Activity::onEnter();
    setTouchEnabled(true, kTouchPriority, true);
    needed_ = 3;
    made_ = 0;
    buildRows();
    for (Sprite*& line : lines_) {
        auto sprite = Sprite::createWithFrame("line.png");
        sprite->setScaleX(0);
        sprite->setVisible(false);
        sprite->setAnchorPoint({0, 0.5f});
        line = add(std::move(sprite), kLineZ);
    }
    banner_ = addBanner(bannerText(rules_.banner));
    addSpeakerButton();
    askQuestion();
}

void ConnectingActivity::onExit() {
    // Leaving mid-drag (the back button, the next screen) keeps no half-drawn line.
    if (selected_) {
        selected_->setScale(selected_->baseScale);
        currentLine()->setScaleX(0);
        currentLine()->setVisible(false);
        selected_ = nullptr;
    }
    setTouchEnabled(false);
    rowA_.clear();
    rowB_.clear();
    Activity::onExit();
}

void ConnectingActivity::buildRows() {
    std::array<int, 3> ids{};
    ids[0] = static_cast<int>(random32() % static_cast<std::uint32_t>(rules_.pairs) + 1);
    for (std::size_t i = 1; i < ids.size(); ++i) ids[i] = ids[i - 1] % rules_.pairs + 1;
    const std::array<int, 3> a = drawOrder();
    const std::array<int, 3> b = drawOrder();
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec2 column{260 + 252.0f * static_cast<float>(i), rules_.rowY};
        rowA_.push_back(addItem(rules_.rowA, ids[static_cast<std::size_t>(a[i])], column));
        rowB_.push_back(addItem(rules_.rowB, ids[static_cast<std::size_t>(b[i])], column));
    }
}

ItemChoice18* ConnectingActivity::addItem(const ConnectingRow& row, int pair, Vec2 column) {
    auto item = ItemChoice18::itemWithSpriteFrameName1(Utilities::append(row.framePrefix, pair, ".png"));
    item->setScale(row.scale);
    item->baseScale = row.scale;
    item->pairNumber = pair;
    item->setPosition(column + row.offset);
    if (rules_.letterSounds) item->soundName = letterItemSound(pair);
    return add(std::move(item));
}

void ConnectingActivity::askQuestion() {
    director().audio().playEffect(Utilities::localizedSound(rules_.questionSound));
}

Vec2 ConnectingActivity::designPoint(const Touch& touch) const {
    GameLayer* game = screen();
    if (!game) return touch.location;
    const Vec2 p = touch.location - game->position();
    return {p.x / game->scale(), p.y / game->scale()};
}

bool ConnectingActivity::hits(const ItemChoice18& item, Vec2 p) const {
    return item.hitRect(rules_.hitMargin).contains(p);
}

ItemChoice18* ConnectingActivity::itemAt(const std::vector<ItemChoice18*>& row, Vec2 p) const {
    for (ItemChoice18* item : row) {
        if (!item->done && hits(*item, p)) return item;
    }
    return nullptr;
}

bool ConnectingActivity::onTouchBegan(const Touch& touch) {
    // One line at a time: a second finger draws nothing.
    if (selected_ || made_ >= needed_) return false;
    const Vec2 p = designPoint(touch);
    ItemChoice18* item = itemAt(rowA_, p);
    startedInRowA_ = item != nullptr;
    if (!item) item = itemAt(rowB_, p);
    if (!item) return false;
    selected_ = item;
    touchId_ = touch.id;
    start_ = p;
    currentLine()->setVisible(true);
    currentLine()->setPosition(start_);
    item->runAction(scaleTo(0.2f, item->baseScale * rules_.dragGrowth));
    return true;
}

void ConnectingActivity::onTouchMoved(const Touch& touch) {
    if (!selected_ || touch.id != touchId_) return;
    drawLineTo(designPoint(touch));
}

void ConnectingActivity::drawLineTo(Vec2 p) {
    Sprite* line = currentLine();
    if (GameLayer* game = screen()) line->setColor(game->getActiveColor());
    const double dx = p.x - start_.x;
    const double dy = p.y - start_.y;
    line->setRotation(static_cast<float>(-std::atan2(dy, dx) * 180 / kPi));
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    line->setScaleX(static_cast<float>(d) / kLineHalfLength / 2);
}

void ConnectingActivity::onTouchEnded(const Touch& touch) {
    if (!selected_ || touch.id != touchId_) return;
    const Vec2 p = designPoint(touch);
    ItemChoice18* end = nullptr;
    for (ItemChoice18* item : startedInRowA_ ? rowB_ : rowA_) {
        if (!item->done && item->pairNumber == selected_->pairNumber && hits(*item, p)) {
            end = item;
            break;
        }
    }
    if (end) {
        // Also when no move came between (a script's down and up): the line reaches the finger.
        drawLineTo(p);
        if (GameLayer* game = screen())
            crayonSymbols::add(*this, game->getActiveColorNumber(), (start_ + p) * 0.5f, kLineSymbol,
                               kLineZ + 1);
        connect(end);
        return;
    }
    takeBack();
    if (Question* q = container()) q->wrongAnswer(1);
}

void ConnectingActivity::onTouchCancelled(const Touch& touch) {
    if (!selected_ || touch.id != touchId_) return;
    takeBack();
}

void ConnectingActivity::takeBack() {
    selected_->runAction(scaleTo(0.2f, selected_->baseScale));
    currentLine()->setScaleX(0);
    currentLine()->setVisible(false);
    selected_ = nullptr;
}

void ConnectingActivity::connect(ItemChoice18* end) {
    ItemChoice18* start = selected_;
    selected_ = nullptr;
    ++made_;
    start->done = true;
    end->done = true;
    Audio& audio = director().audio();
    Question* q = container();
    const bool last = made_ == needed_;
    const float praiseDelay = rules_.onConnect == OnConnect::StayEnlarged ? 0.6f : 0.01f;
    if (rules_.onConnect == OnConnect::StayEnlarged) {
        end->runAction(scaleTo(0.2f, end->baseScale * rules_.dragGrowth));
        start->runAction(scaleTo(0.2f, start->baseScale * rules_.dragGrowth));
        audio.playEffect("pop.mp3");
        if (q) q->particle(end);
    } else {
        end->runAction(scaleTo(0.2f, 1));
        for (ItemChoice18* item : {start, end})
            item->runAction(repeatForever(sequence(scaleTo(0.4f, 0.9f), scaleTo(0.4f, 0.8f))));
        audio.playEffect("pop.mp3");
        if (q) q->particle(end);
        audio.playEffect("line.mp3");
        audio.playEffect(end->soundName);
    }
    if (last) {
        gameDone();
    } else if (q) {
        q->schedule(
            "rightAnswer", [q](float dt) { q->rightAnswer(dt); }, praiseDelay);
    }
}
