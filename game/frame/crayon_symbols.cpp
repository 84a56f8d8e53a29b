// Crayon symbols: "sym_1.png" ... "sym_4.png" are white with a dark outline, so they read on every
// crayon colour; a symbol is a child of what it marks and moves, scales and fades with it.
#include "game/frame/crayon_symbols.h"

#include <optional>

#include "engine/core/director.h"
#include "engine/gfx/textures.h"
#include "engine/platform/store.h"
#include "game/frame/game_layer.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace crayonSymbols {

namespace {
// Symbols on painted pictures are this wide on screen.
constexpr float kOnFill = 44;
}  // namespace

bool shown() { return director().store().getBool(keys::crayonSymbols); }

void add(Node& on, int crayon, Vec2 at, float size, int z) {
    if (!shown() || crayon < 0 || crayon > 3) return;
    auto symbol = Sprite::createWithFile(Utilities::append("sym_", crayon + 1, ".png"));
    const float width = symbol->contentSize().width;
    const float scale = on.scale() > 0 ? on.scale() : 1;
    if (width > 0) symbol->setScale(size / width / scale);
    symbol->setPosition(at);
    on.add(std::move(symbol), z);
}

// On a letter or a face the symbol then sits on the paint, not in a hole or on a nose.
Vec2 deepestPaint(const Sprite& fill) {
    const Size size = fill.contentSize();
    const std::optional<SpriteFrame> frame =
        fill.frameName().empty() ? std::nullopt : Textures::get().frame(fill.frameName());
    if (!frame) return {size.width / 2, size.height / 2};
    return {frame->innermost.x, size.height - frame->innermost.y};
}

void paint(Sprite& fill, const GameLayer& screen) {
    fill.setVisible(true);
    fill.setColor(screen.getActiveColor());
    add(fill, screen.getActiveColorNumber(), deepestPaint(fill), kOnFill);
}

}  // namespace crayonSymbols
