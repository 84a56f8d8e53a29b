// Game12: shape j of the pattern gets crayon p(j) of a random order of the four crayons and a
// random free slot below; a tap counts when the raised crayon is the shape's own.
#include "game/activities/game12.h"

#include "engine/gfx/sprite.h"
#include "engine/platform/random.h"
#include "game/activities/draws.h"
#include "game/frame/crayon_symbols.h"
#include "game/frame/game_layer.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

constexpr Vec2 kSlots[4] = {{212, 324}, {412, 324}, {612, 324}, {812, 324}};
constexpr float kPatternX[4] = {332, 452, 572, 692};
constexpr float kPatternY = 480;
// A pattern shape wears its crayon's symbol this wide, so the pattern can be followed by symbol.
constexpr float kSymbolSize = 30;

}  // namespace

PickOneContent Game12::chooseContent() {
    const auto slotOrCrayon = [] { return static_cast<int>(random32() & 3); };
    for (int j = 0; j < 4; ++j) shapes_[j] = drawNew(std::span(shapes_.data(), j), drawPatternShape);
    for (int j = 0; j < 4; ++j) colours_[j] = drawNew(std::span(colours_.data(), j), slotOrCrayon);

    PickOneContent content;
    std::array<int, 4> slots{};
    for (int j = 0; j < 4; ++j) {
        slots[j] = drawNew(std::span(slots.data(), j), slotOrCrayon);
        content.items.push_back({kSlots[slots[j]], Utilities::append("sh", shapes_[j], ".png"),
                                 Utilities::append("f-sh", shapes_[j], ".png"), false, "", 1, colours_[j]});
    }
    content.needed = 4;
    content.crayonJudges = true;
    content.banner = {"Use the pattern and paint the shapes.", "use_pattern_paint_shapes", ""};
    content.voice = {"qgame12.mp3", "", 0, {}};
    return content;
}

void Game12::addBeforeItems() {
    auto panel = Sprite::createWithFrame("bg-little.png");
    panel->setPosition(512, kPatternY);
    add(std::move(panel));
}

void Game12::addAfterItems() {
    for (int j = 0; j < 4; ++j) {
        const Vec2 at{kPatternX[j], kPatternY};
        auto shape = Sprite::createWithFrame(Utilities::append("sh", shapes_[j], ".png"));
        shape->setScale(0.5f);
        shape->setPosition(at);
        add(std::move(shape), 255);
        auto fill = Sprite::createWithFrame(Utilities::append("f-sh", shapes_[j], ".png"));
        fill->setScale(0.5f);
        fill->setPosition(at);
        fill->setColor(GameLayer::crayonColour(colours_[j]));
        const Size size = fill->contentSize();
        crayonSymbols::add(*fill, colours_[j], {size.width / 2, size.height / 2}, kSymbolSize);
        add(std::move(fill), 0);
    }
}
