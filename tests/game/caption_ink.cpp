/*
 * Captures frames of the running game and measures where two of them differ. SetUp swaps the
 * made-up assets for the packaged ones once the base class has prepared the game, shot passes the
 * current frame through a temporary PNG, and inkOn boxes the changed pixels in the picture's own
 * units. Both images given to inkOn must have the same size, because pixels are compared by index.
 */
#include "caption_ink.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "game/util/utilities.h"

using namespace engine;
namespace fs = std::filesystem;

void CaptionInkTest::SetUp() {
    GameTest::SetUp();
    setAssetRoot(KOLIRAMA_ASSETS_DIR);
    Utilities::initUtilities();  // the packaged text table
    Textures::reset();
    Textures::get().setRenderer(&renderer_);
    director().setWindowSize({960, 540});
    // Comes after initUtilities, which starts from the host's "en".
    setLanguage(GetParam());
}

Image CaptionInkTest::shot(const std::string& name) {
    const std::string file =
        (fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()) + ".png")).string();
    Image image;
    EXPECT_TRUE(screenshot(file, director().windowSize()));
    EXPECT_TRUE(loadImage(file, image));
    fs::remove(file);
    return image;
}

Ink CaptionInkTest::inkOn(const Node& picture, const Image& with, const Image& without) {
    const Transform toPicture = picture.worldTransform().inverse();
    const Size size = picture.contentSize();
    // The box starts inside out, so the first changed pixel sets all four sides. If nothing
    // differs inside the picture, left stays greater than right.
    Ink ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * with.width + x) * 4;
            if (std::equal(&with.rgba[i], &with.rgba[i + 3], &without.rgba[i])) continue;
            // Image rows run from the top but the world's y runs upwards, so the centre of row 0
            // in a 540 high frame is at y 539.5.
            const Vec2 p = toPicture.apply({x + 0.5f, with.height - y - 0.5f});
            if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) continue;
            ink = {std::min(ink.left, p.x), std::min(ink.bottom, p.y), std::max(ink.right, p.x),
                   std::max(ink.top, p.y)};
        }
    }
    return ink;
}
