// The software renderer's last step, painting pixels onto the window's surface, in the game's own
// arithmetic: SDL's blitters pick other code, with other rounding, by processor (MMX on x86, NEON
// on ARM, plain C in a browser) and by version, so the same frame came out a little different on
// different machines. With these a frame is the same picture everywhere.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/gfx/renderer.h"

namespace engine {

// Multipliers of a picture's colour and alpha (a sprite's colour and opacity), 255 for none.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Where red and blue are in a window pixel of four bytes (green is the second byte, the fourth is
// alpha or unused): XRGB8888 keeps blue first, RGBA32 red.
struct PixelLayout {
    int red, blue;
};
// The layout of an SDL pixel format, or nothing for one these functions do not paint.
std::optional<PixelLayout> layoutOf(std::uint32_t sdlFormat);

// Paints w x h straight-alpha RGBA pixels (bytes R, G, B, A; rows of `fromPitch` bytes), tinted,
// onto as many window pixels (rows of `toPitch` bytes).
void paintPixels(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, PixelLayout layout,
                 int w, int h, Tint tint, Blend blend);
// Paints one colour with its alpha over w x h window pixels likewise.
void paintColour(std::uint8_t* to, int toPitch, PixelLayout layout, int w, int h, Tint colour, Blend blend);

}  // namespace engine
