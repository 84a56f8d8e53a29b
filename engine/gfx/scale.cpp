// Each output pixel samples the source at its centre mapped back into the shown part, between the
// four nearest texels, clamped to the part so a frame never picks up its atlas neighbours.
#include "engine/gfx/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Scales one block of a picture in two passes of work. First the horizontal and vertical sampling
// positions are worked out separately, one tap per column and one per row of the block; then each
// pixel combines its column's tap with its row's tap to mix four texels. Positions depend on the
// full output size, not on the block, which is what keeps separately drawn blocks identical to the
// whole.
struct Tap {
    int lo, hi;    // the two texels
    int weightHi;  // of the second, 0..256
};

std::vector<Tap> taps(float start, float length, int outLength, bool flip, int first, int block) {
    const int lowest = static_cast<int>(std::floor(start));
    const int highest = std::max(lowest, static_cast<int>(std::ceil(start + length)) - 1);
    std::vector<Tap> out(static_cast<std::size_t>(block));
    for (int i = 0; i < block; ++i) {
        // Mirroring uses the whole output length, so a flipped block still matches the flipped
        // whole.
        const int at = flip ? outLength - 1 - (first + i) : first + i;
        // With start 10, length 4 and 8 output pixels, pixel 1 gives t = 10.25: texels 10 and 11,
        // weight 64. Pixel 0 gives 9.75, and both its texels clamp to 10.
        const float t =
            start + (static_cast<float>(at) + 0.5f) * length / static_cast<float>(outLength) - 0.5f;
        const float base = std::floor(t);
        const int lo = static_cast<int>(base);
        out[static_cast<std::size_t>(i)] = {std::clamp(lo, lowest, highest),
                                            std::clamp(lo + 1, lowest, highest),
                                            static_cast<int>(std::lround((t - base) * 256))};
    }
    return out;
}

}  // namespace

void scaleBilinear(const ScaleSource& s, int width, int height, PixelRect block, std::uint8_t* out,
                   int pitch) {
    const Image& image = *s.image;
    const std::vector<Tap> xs = taps(s.x, s.w, width, s.flipX, block.x, block.w);
    const std::vector<Tap> ys = taps(s.y, s.h, height, s.flipY, block.y, block.h);
    // The taps are clamped only to the shown part; this second clamp keeps reads inside the image
    // when that part reaches past its edge.
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    };
    for (int j = 0; j < block.h; ++j) {
        const Tap& ty = ys[static_cast<std::size_t>(j)];
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(j) * pitch;
        for (int i = 0; i < block.w; ++i) {
            const Tap& tx = xs[static_cast<std::size_t>(i)];
            const std::uint8_t* p[4] = {texel(tx.lo, ty.lo), texel(tx.hi, ty.lo), texel(tx.lo, ty.hi),
                                        texel(tx.hi, ty.hi)};
            // The four weights add up to 65536.
            const std::uint32_t w[4] = {std::uint32_t((256 - tx.weightHi) * (256 - ty.weightHi)),
                                        std::uint32_t(tx.weightHi * (256 - ty.weightHi)),
                                        std::uint32_t((256 - tx.weightHi) * ty.weightHi),
                                        std::uint32_t(tx.weightHi * ty.weightHi)};
            std::uint32_t alpha = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t wa = (w[k] * p[k][3]) >> 8;  // weight x alpha, up to 65280
                alpha += wa;
                for (int ch = 0; ch < 3; ++ch) c[ch] += wa * p[k][ch];
            }
            std::uint8_t* o = row + static_cast<std::ptrdiff_t>(i) * 4;
            // Dividing by the summed alpha gives back straight colour: opaque red mixed equally
            // with a transparent texel stays 255 red, with alpha 128. Zero alpha writes black
            // instead of dividing by zero.
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = alpha ? static_cast<std::uint8_t>((c[ch] + alpha / 2) / alpha) : 0;
            o[3] = static_cast<std::uint8_t>((alpha + 128) >> 8);
        }
    }
}

}  // namespace engine
