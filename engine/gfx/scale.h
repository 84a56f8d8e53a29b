// Bilinear scaling of part of a picture for the software renderer. Any block of the result comes
// out exactly as the same pixels of the whole result, so a picture cut to the window shows the
// visible part of the whole, and a picture is scaled in one piece without seams. Colours are mixed
// weighted by their alpha, so transparent texels do not darken the edges.
#pragma once

#include <cstdint>

#include "engine/gfx/damage.h"
#include "engine/gfx/renderer.h"

namespace engine {

struct ScaleSource {
    const Image* image;
    float x, y, w, h;  // the part shown, in texels (origin top-left)
    bool flipX = false, flipY = false;
    const PalettedImage* paletted = nullptr;  // instead of `image`: a picture of palette indices
};

// Writes the pixels `block` (inside 0..width x 0..height) of `source` scaled to width x height,
// as straight RGBA rows of `pitch` bytes.
void scaleBilinear(const ScaleSource& source, int width, int height, PixelRect block, std::uint8_t* out,
                   int pitch);

}  // namespace engine
