// Stamps: the layer stays at the window origin; the board and background are centred in the
// window, the magic stamp and the printed stamps sit in design units on the inner layer. The
// board's panel is drawn to match the drop zone at scale 1.15 in the 1024 x 640 design space, so
// board and background also grow with the inner layer's scale: on any window the panel stays
// where the stamp can be dropped and is never cut off.
#include "game/rewards/stamps.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/particle_system.h"
#include "engine/input/touch.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/app/screens.h"
#include "game/util/captions.h"
#include "game/util/screen.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {
constexpr int kMagicStampZ = 255;
constexpr float kPulseScale = 1.2f;  // the magic stamp at its largest while it waits
}  // namespace

namespace {
struct PlacedStamps {
    std::vector<Stamp> stamps;
};
}  // namespace

std::vector<Stamp>& Stamps::placedStamps() { return director().kept<PlacedStamps>().stamps; }

std::unique_ptr<Scene> Stamps::scene() { return sceneOf(create()); }

std::unique_ptr<Stamps> Stamps::create() { return buildLayer(&Stamps::init); }

void Stamps::init() {
    const Size window = director().windowSize();
    const Vec2 centre{window.width / 2, window.height / 2};
    const float s = Utilities::getScaleNeededForInnerLayer();

    auto* background = add(Sprite::createWithFile("bg.png"), 0);
    background->setPosition(centre);
    background->setScale(1.15f * s);

    auto inner = Layer::create();
    Utilities::placeInnerLayer(*inner);
    inner_ = add(std::move(inner), 5);

    board_ = add(Sprite::createWithFile("board.png"), 0);
    board_->setPosition(centre);
    board_->setScale(1.15f * s);

    magicStamp_ = inner_->add(Sprite::createWithFrame("stamp_1.png"), kMagicStampZ);
    magicStamp_->setPosition(kCorner);
    pulse();

    for (const auto& record : placedStamps()) {
        auto* printed =
            inner_->add(Sprite::createWithFrame(Utilities::append("st", record.getStamp(), ".png")), 15);
        printed->setPosition(record.getPoint());
        printed->setScale(0.75f);
    }

    director().audio().playEffect(Utilities::localizedSound("stamp.mp3"));
    setTouchEnabled(true, 0, true);

    const bool english = director().store().getBool(keys::english);
    auto title =
        Label::create(english ? "Give yourself a magic stamp!" : Utilities::localizedString("give_yourself"),
                      "GROBOLDpro.ttf", 32);
    title->setColor({204, 0, 153});
    title->setPosition(board_->contentSize().width / 2, 535);
    if (!english) shrinkToWidth(*title, 870);
    board_->add(std::move(title), 344);

    director().audio().preloadEffect("stamp-fx.mp3");

    // Far off screen: loads the star picture before the first real burst.
    auto stars = ParticleSystem::create("star.plist");
    stars->setPosition(10000, 10000);
    stars->setAutoRemoveOnFinish(true);
    inner_->add(std::move(stars), 1);
}

void Stamps::pulse() {
    pulse_ = magicStamp_->runAction(repeatForever(sequence(scaleTo(0.4f, kPulseScale), scaleTo(0.4f, 1))));
}

Vec2 Stamps::designPoint(const Touch& touch) const {
    const Vec2 p = touch.location - inner_->position();
    return {p.x / inner_->scale(), p.y / inner_->scale()};
}

bool Stamps::inDropZone(Vec2 p) { return p.x > 50 && p.x < 1015 && p.y < 540; }

bool Stamps::onTouchBegan(const Touch& touch) {
    const Vec2 p = designPoint(touch);
    log("TOUCH : %f, %f", p.x, p.y);
    // Any touch stops the pulse, but only a touch that takes the stamp stops its glide home: a
    // stamp let go beyond the window's edge must come back into reach whatever is touched next.
    if (pulse_) magicStamp_->stopAction(pulse_);
    pulse_ = nullptr;
    if (dragging_) return false;
    if (magicStamp_->boundingBox().contains(p)) {
        log("RETURN TRUE");
        magicStamp_->stopAllActions();
        dragging_ = true;
        lastTouch_ = p;
        return true;
    }
    log("RETURN FALSE");
    return false;
}

void Stamps::onTouchMoved(const Touch& touch) {
    const Vec2 p = designPoint(touch);
    magicStamp_->setPosition(magicStamp_->position() + (p - lastTouch_));
    lastTouch_ = p;
}

void Stamps::onTouchEnded(const Touch& touch) {
    const Vec2 p = designPoint(touch);
    if (inDropZone(p)) {
        magicStamp_->setFrame("stamp_2.png");
        const int n = static_cast<int>(random32() % 19 + 7);
        auto* printed =
            inner_->add(Sprite::createWithFrame(Utilities::append("st", n, ".png")), kMagicStampZ - 1);
        printed->setScale(0.75f);
        const Vec2 at = besideHome(magicStamp_->position(), printed->contentSize());
        printed->setPosition(at);

        setTouchEnabled(false);
        magicStamp_->runAction(sequence(delay(0.3f), callFunc([this] { goBackCorner(); }), moveTo(1, kCorner),
                                        delay(3), callFunc([this] { goBackMenu(); })));

        auto stars = ParticleSystem::create("star.plist");
        stars->setPosition(at);
        stars->setAutoRemoveOnFinish(true);
        inner_->add(std::move(stars), 1);

        placedStamps().push_back(Stamp::stampWithPosition(at, n));
        director().audio().playEffect("stamp-fx.mp3");
        scheduleOnce(
            "applause", [this](float dt) { applause(dt); }, 0.5f);
    } else {
        sendBack();
    }
    dragging_ = false;
}

// A drag the system takes away ends like a drop beside the board, so the board can still be left.
void Stamps::onTouchCancelled(const Touch&) {
    sendBack();
    dragging_ = false;
}

// A stamp let go over the magic stamp's home is printed just beside it, pushed straight away from
// the corner, so the magic stamp coming home (and pulsing there) covers no print.
Vec2 Stamps::besideHome(Vec2 at, Size print) const {
    const Size home = magicStamp_->contentSize();
    const float clear =
        (std::max(home.width, home.height) * kPulseScale + std::max(print.width, print.height) * 0.75f) / 2;
    const Vec2 away = at - kCorner;
    const float distance = std::sqrt(away.x * away.x + away.y * away.y);
    if (distance >= clear) return at;
    const Vec2 direction = distance > 0 ? Vec2{away.x / distance, away.y / distance} : Vec2{0.7071f, 0.7071f};
    return {kCorner.x + direction.x * clear, kCorner.y + direction.y * clear};
}

void Stamps::sendBack() {
    magicStamp_->runAction(sequence(moveTo(1, kCorner), callFunc([this] { stampBack(); })));
}

void Stamps::goBackCorner() { magicStamp_->setFrame("stamp_1.png"); }

void Stamps::goBackMenu() { screens::showQuestion(); }

void Stamps::stampBack() {
    magicStamp_->setScale(1);
    pulse();
}

void Stamps::applause(float) { director().audio().playEffect("applause.mp3"); }
