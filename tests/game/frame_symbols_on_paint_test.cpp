// The crayon symbols on the packaged fills: the symbol of every painted letter, number and face
// stands on its paint, well inside it, not in a hole of the letter nor on the middle of a face.
#include <cmath>

#include "caption_ink.h"
#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/textures.h"
#include "game/frame/crayon_symbols.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

class SymbolsOnPaint : public CaptionInkTest {};

bool painted(const Image& with, const Image& without, Vec2 window) {
    const int x = static_cast<int>(window.x), y = with.height - 1 - static_cast<int>(window.y);
    if (x < 0 || y < 0 || x >= with.width || y >= with.height) return false;
    const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
    return !std::equal(&with.rgba[i], &with.rgba[i + 3], &without.rgba[i]);
}

}  // namespace

TEST_P(SymbolsOnPaint, EveryFillsSymbolStandsWellInsideItsPaint) {
    std::vector<std::string> fills;
    for (int n = 1; n <= 26; ++n) fills.push_back(Utilities::append("f-abc", n, ".png"));
    for (int n = 0; n <= 9; ++n) fills.push_back(Utilities::append("f-", n, ".png"));
    for (int n = 1; n <= 4; ++n) fills.push_back(Utilities::append("f-face", n, ".png"));
    ASSERT_TRUE(Textures::get().addAtlas("Graphics.plist"));
    // The fills side by side at half their size, white on black.
    director().setWindowSize({1600, 1000});
    auto scene = Scene::create();
    std::vector<Sprite*> shown;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        auto* fill = scene->add(Sprite::createWithFrame(fills[i]));
        fill->setScale(0.5f);
        fill->setPosition(100 + 200.0f * static_cast<float>(i % 8), 900 - 200.0f * static_cast<float>(i / 8));
        shown.push_back(fill);
    }
    run(std::move(scene));
    const Image with = shot("fills");
    for (Sprite* fill : shown) fill->setVisible(false);
    const Image without = shot("none");
    int middleOffPaint = 0;
    for (Sprite* fill : shown) {
        SCOPED_TRACE(fill->frameName());
        const Vec2 at = crayonSymbols::deepestPaint(*fill);
        const Transform toWindow = fill->worldTransform();
        // Paint all around the point, 8 units every way.
        for (int a = 0; a < 16; ++a) {
            const float t = static_cast<float>(a) * 3.14159f / 8;
            EXPECT_TRUE(
                painted(with, without, toWindow.apply({at.x + 8 * std::cos(t), at.y + 8 * std::sin(t)})))
                << "at " << at.x << ", " << at.y;
        }
        const Size size = fill->contentSize();
        middleOffPaint += !painted(with, without, toWindow.apply({size.width / 2, size.height / 2}));
    }
    // The pictures' middles, where the symbols stood before, miss the paint of some of them.
    EXPECT_GT(middleOffPaint, 3);
}

INSTANTIATE_TEST_SUITE_P(Packaged, SymbolsOnPaint, ::testing::Values("en"));
