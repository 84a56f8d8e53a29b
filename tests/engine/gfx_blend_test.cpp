// The software renderer's own blending: one rounding per channel, the same on every machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/gfx/blend.h"

namespace {

using engine::Blend;
using engine::Tint;
using Pixel = std::array<std::uint8_t, 4>;

// One RGBA pixel painted onto one window pixel (XRGB8888 bytes: B, G, R, unused).
Pixel painted(Pixel from, Pixel to, Tint tint, Blend blend) {
    // The target pixel is this function's own copy, painted in place and returned, so the case
    // table stays unchanged. layoutOf may come back empty, but it has a layout for this format.
    engine::paintPixels(from.data(), 4, to.data(), 4, *engine::layoutOf(SDL_PIXELFORMAT_XRGB8888), 1, 1, tint,
                        blend);
    return to;
}

TEST(Blend, EachChannelIsRoundedOnceAndAdditiveStopsAtWhite) {
    struct Case {
        const char* what;
        Pixel from;  // R, G, B, A
        Pixel to;    // B, G, R, unused
        Tint tint;
        Blend blend;
        Pixel expected;
    };
    // An empty tint changes nothing: it is opaque white. Source and target list their channels in
    // different orders, so red 10 in the first case ends up in the third byte. The last case would
    // reach 200 + 100 = 300 and is held at 255 instead of wrapping around.
    const Case cases[] = {
        {"opaque covers", {10, 20, 30, 255}, {200, 200, 200, 0}, {}, Blend::Normal, {30, 20, 10, 0}},
        {"transparent leaves", {10, 20, 30, 0}, {200, 100, 50, 0}, {}, Blend::Normal, {200, 100, 50, 0}},
        // 255 * 128 / 255 = 128, 0 * 127 / 255 = 0; (100 * 128 + 50 * 127) / 255 = 75.09
        {"half over", {255, 100, 0, 128}, {0, 50, 0, 0}, {}, Blend::Normal, {0, 75, 128, 0}},
        // the sprite's opacity: 255 * 51 / 255 = 51
        {"opacity", {255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 51}, Blend::Normal, {51, 51, 51, 0}},
        // the sprite's colour: 200 * 128 / 255 = 100.4, then opaque
        {"colour", {200, 200, 200, 255}, {0, 0, 0, 0}, {128, 255, 0, 255}, Blend::Normal, {0, 200, 100, 0}},
        {"additive adds", {100, 100, 100, 255}, {10, 20, 30, 0}, {}, Blend::Additive, {110, 120, 130, 0}},
        {"additive stops at white",
         {200, 200, 200, 255},
         {100, 100, 100, 0},
         {},
         Blend::Additive,
         {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share one check.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(painted(c.from, c.to, c.tint, c.blend), c.expected);
    }
}

TEST(Blend, RedAndBlueGoWhereTheWindowKeepsThem) {
    const Pixel red = {255, 0, 0, 255};
    Pixel xrgb{}, rgba{};
    engine::paintPixels(red.data(), 4, xrgb.data(), 4, *engine::layoutOf(SDL_PIXELFORMAT_XRGB8888), 1, 1, {},
                        Blend::Normal);
    engine::paintPixels(red.data(), 4, rgba.data(), 4, *engine::layoutOf(SDL_PIXELFORMAT_RGBA32), 1, 1, {},
                        Blend::Normal);
    // The same red lands in byte 2 of one format and byte 0 of the other. The fourth byte stays 0
    // in both, though the source is opaque.
    EXPECT_EQ(xrgb, (Pixel{0, 0, 255, 0}));
    EXPECT_EQ(rgba, (Pixel{255, 0, 0, 0}));
    // A 16-bit format has no layout here, so a caller has to check the result before using it.
    EXPECT_FALSE(engine::layoutOf(SDL_PIXELFORMAT_RGB565));

    Pixel colour{};
    // Fills with one colour and no source pixels. Blue has to land in the first byte, as it does
    // for painted pixels.
    engine::paintColour(colour.data(), 4, *engine::layoutOf(SDL_PIXELFORMAT_XRGB8888), 1, 1, {0, 0, 255, 255},
                        Blend::Normal);
    EXPECT_EQ(colour, (Pixel{255, 0, 0, 0}));
}

}  // namespace
