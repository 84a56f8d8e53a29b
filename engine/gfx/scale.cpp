// Each output pixel samples the source at its centre mapped back into the shown part, between the
// four nearest texels, clamped to the part so a frame never picks up its atlas neighbours. Texels
// and weights (in 1/256) are found once per column and per row; a pixel whose four texels are
// alike is that texel, and the others are mixed in integers, the division by their mixed alpha
// done as one reciprocal in doubles that gives exactly the integer quotient (see mixed()).
#include "engine/gfx/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct Tap {
    int lo, hi;    // the two texels, as byte offsets along a row or as row numbers
    int weightHi;  // of the second, 0..256
};

std::vector<Tap> taps(float start, float length, int outLength, bool flip, int first, int block, int size,
                      int step) {
    const int lowest = std::clamp(static_cast<int>(std::floor(start)), 0, size - 1);
    const int highest = std::clamp(static_cast<int>(std::ceil(start + length)) - 1, lowest, size - 1);
    std::vector<Tap> out(static_cast<std::size_t>(block));
    for (int i = 0; i < block; ++i) {
        const int at = flip ? outLength - 1 - (first + i) : first + i;
        const float t =
            start + (static_cast<float>(at) + 0.5f) * length / static_cast<float>(outLength) - 0.5f;
        const float base = std::floor(t);
        const int lo = static_cast<int>(base);
        out[static_cast<std::size_t>(i)] = {std::clamp(lo, lowest, highest) * step,
                                            std::clamp(lo + 1, lowest, highest) * step,
                                            static_cast<int>(std::lround((t - base) * 256))};
    }
    return out;
}

// (sum + alpha / 2) / alpha, rounded down, for sum < 2^25 and 0 < alpha <= 65280: the product is
// within 2^-44 of the quotient (below 256), while a quotient that is not whole lies at least
// 1/65280 below the next whole number, so the small lift keeps a whole quotient from falling
// below itself and lifts no other past the next.
std::uint8_t mixed(std::uint32_t sum, std::uint32_t alpha, double reciprocal) {
    return static_cast<std::uint8_t>(double(sum + alpha / 2) * reciprocal + 0x1p-20);
}

// The texels of an RGBA picture, four bytes each.
struct RgbaTexels {
    const std::uint8_t* pixels;
    std::size_t rowBytes;
    static constexpr int kStep = 4;
    const std::uint8_t* row(int y) const { return pixels + static_cast<std::size_t>(y) * rowBytes; }
    std::uint32_t at(const std::uint8_t* row, int offset) const {
        std::uint32_t texel;
        std::memcpy(&texel, row + offset, 4);
        return texel;
    }
};

// The texels of a picture of palette indices, a byte each.
struct PalettedTexels {
    const std::uint8_t* indices;
    std::size_t rowBytes;
    const std::uint32_t* colours;
    static constexpr int kStep = 1;
    const std::uint8_t* row(int y) const { return indices + static_cast<std::size_t>(y) * rowBytes; }
    std::uint32_t at(const std::uint8_t* row, int offset) const { return colours[row[offset]]; }
};

template <class Texels>
void scale(const Texels& texels, int texW, int texH, const ScaleSource& s, int width, int height,
           PixelRect block, std::uint8_t* out, int pitch) {
    const std::vector<Tap> xs = taps(s.x, s.w, width, s.flipX, block.x, block.w, texW, Texels::kStep);
    const std::vector<Tap> ys = taps(s.y, s.h, height, s.flipY, block.y, block.h, texH, 1);
    for (int j = 0; j < block.h; ++j) {
        const Tap& ty = ys[static_cast<std::size_t>(j)];
        const std::uint8_t* top = texels.row(ty.lo);
        const std::uint8_t* bottom = texels.row(ty.hi);
        const std::uint32_t wyLo = std::uint32_t(256 - ty.weightHi), wyHi = std::uint32_t(ty.weightHi);
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(j) * pitch;
        for (const Tap& tx : xs) {
            const std::uint32_t t[4] = {texels.at(top, tx.lo), texels.at(top, tx.hi),
                                        texels.at(bottom, tx.lo), texels.at(bottom, tx.hi)};
            std::uint8_t p[4][4];
            std::memcpy(p, t, sizeof p);
            if (t[0] == t[1] && t[0] == t[2] && t[0] == t[3]) {
                // The mix of four equal texels is the texel (its colour counts only where seen).
                const std::uint32_t value = p[0][3] ? t[0] : 0;
                std::memcpy(o, &value, 4);
                o += 4;
                continue;
            }
            const std::uint32_t wxLo = std::uint32_t(256 - tx.weightHi), wxHi = std::uint32_t(tx.weightHi);
            const std::uint32_t w[4] = {wxLo * wyLo, wxHi * wyLo, wxLo * wyHi, wxHi * wyHi};
            std::uint32_t alpha = 0, c0 = 0, c1 = 0, c2 = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t wa = (w[k] * p[k][3]) >> 8;  // weight x alpha, up to 65280
                alpha += wa;
                c0 += wa * p[k][0];
                c1 += wa * p[k][1];
                c2 += wa * p[k][2];
            }
            if (alpha) {
                const double reciprocal = 1.0 / double(alpha);
                o[0] = mixed(c0, alpha, reciprocal);
                o[1] = mixed(c1, alpha, reciprocal);
                o[2] = mixed(c2, alpha, reciprocal);
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = static_cast<std::uint8_t>((alpha + 128) >> 8);
            o += 4;
        }
    }
}

}  // namespace

void scaleBilinear(const ScaleSource& s, int width, int height, PixelRect block, std::uint8_t* out,
                   int pitch) {
    if (s.paletted) {
        const PalettedImage& image = *s.paletted;
        if (image.width <= 0 || image.height <= 0) return;
        scale(
            PalettedTexels{image.indices.data(), static_cast<std::size_t>(image.width), image.colours.data()},
            image.width, image.height, s, width, height, block, out, pitch);
        return;
    }
    const Image& image = *s.image;
    if (image.width <= 0 || image.height <= 0) return;
    scale(RgbaTexels{image.rgba.data(), static_cast<std::size_t>(image.width) * 4}, image.width, image.height,
          s, width, height, block, out, pitch);
}

}  // namespace engine
