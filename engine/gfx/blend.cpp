// Integer blending with one rounding per channel: x / 255 rounded to the nearest.
#include "engine/gfx/blend.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

inline unsigned byDiv255(unsigned x) { return (x + 127) / 255; }

// One channel of a window pixel under a source channel of alpha `a` (both already tinted).
inline void paintChannel(std::uint8_t& to, unsigned from, unsigned a, Blend blend) {
    to = static_cast<std::uint8_t>(blend == Blend::Additive ? std::min(255u, to + byDiv255(from * a))
                                                            : byDiv255(from * a + to * (255 - a)));
}

inline void paintOne(std::uint8_t* to, PixelLayout layout, unsigned r, unsigned g, unsigned b, unsigned a,
                     Blend blend) {
    if (a == 0) return;
    paintChannel(to[layout.red], r, a, blend);
    paintChannel(to[1], g, a, blend);
    paintChannel(to[layout.blue], b, a, blend);
}

}  // namespace

std::optional<PixelLayout> layoutOf(std::uint32_t sdlFormat) {
    // The bytes of SDL's packed formats as a little-endian processor keeps them.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return std::nullopt;
    switch (sdlFormat) {
        case SDL_PIXELFORMAT_XRGB8888:
        case SDL_PIXELFORMAT_ARGB8888:
            return PixelLayout{2, 0};
        case SDL_PIXELFORMAT_XBGR8888:
        case SDL_PIXELFORMAT_ABGR8888:
            return PixelLayout{0, 2};
        default:
            return std::nullopt;
    }
}

void paintPixels(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, PixelLayout layout,
                 int w, int h, Tint tint, Blend blend) {
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = from + static_cast<std::ptrdiff_t>(y) * fromPitch;
        std::uint8_t* d = to + static_cast<std::ptrdiff_t>(y) * toPitch;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            const unsigned a = tint.a == 255 ? s[3] : byDiv255(s[3] * tint.a);
            if (a == 255 && untinted && blend == Blend::Normal) {
                // What the mix below gives for an opaque pixel, without the arithmetic.
                d[layout.red] = s[0];
                d[1] = s[1];
                d[layout.blue] = s[2];
            } else if (untinted)
                paintOne(d, layout, s[0], s[1], s[2], a, blend);
            else
                paintOne(d, layout, byDiv255(s[0] * tint.r), byDiv255(s[1] * tint.g), byDiv255(s[2] * tint.b),
                         a, blend);
        }
    }
}

void paintColour(std::uint8_t* to, int toPitch, PixelLayout layout, int w, int h, Tint colour, Blend blend) {
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = to + static_cast<std::ptrdiff_t>(y) * toPitch;
        for (int x = 0; x < w; ++x, d += 4)
            paintOne(d, layout, colour.r, colour.g, colour.b, colour.a, blend);
    }
}

}  // namespace engine
