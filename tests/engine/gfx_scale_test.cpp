// The software renderer's scaler gives, for every block of every size, flip and part, exactly the
// pixels of the plain alpha-weighted bilinear mix with a true division per channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/gfx/scale.h"

namespace enginetest {
namespace {

// The mix written out pixel by pixel: the sample point between four texels clamped to the part
// and the picture, weights in 1/256, colours weighted by alpha and divided by the mixed alpha.
std::vector<std::uint8_t> reference(const engine::ScaleSource& s, int width, int height,
                                    engine::PixelRect block) {
    const engine::Image& image = *s.image;
    auto tap = [](float start, float length, int outLength, bool flip, int at, int& lo, int& hi,
                  int& weightHi) {
        const int lowest = int(std::floor(start));
        const int highest = std::max(lowest, int(std::ceil(start + length)) - 1);
        const int i = flip ? outLength - 1 - at : at;
        const float t = start + (float(i) + 0.5f) * length / float(outLength) - 0.5f;
        const float base = std::floor(t);
        lo = std::clamp(int(base), lowest, highest);
        hi = std::clamp(int(base) + 1, lowest, highest);
        weightHi = int(std::lround((t - base) * 256));
    };
    std::vector<std::uint8_t> out;
    for (int y = block.y; y < block.y + block.h; ++y)
        for (int x = block.x; x < block.x + block.w; ++x) {
            int x0, x1, wx, y0, y1, wy;
            tap(s.x, s.w, width, s.flipX, x, x0, x1, wx);
            tap(s.y, s.h, height, s.flipY, y, y0, y1, wy);
            auto texel = [&](int tx, int ty) {
                tx = std::clamp(tx, 0, image.width - 1);
                ty = std::clamp(ty, 0, image.height - 1);
                return &image.rgba[(std::size_t(ty) * image.width + tx) * 4];
            };
            const std::uint8_t* p[4] = {texel(x0, y0), texel(x1, y0), texel(x0, y1), texel(x1, y1)};
            const std::uint32_t w[4] = {std::uint32_t((256 - wx) * (256 - wy)),
                                        std::uint32_t(wx * (256 - wy)), std::uint32_t((256 - wx) * wy),
                                        std::uint32_t(wx * wy)};
            std::uint32_t alpha = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t wa = (w[k] * p[k][3]) >> 8;
                alpha += wa;
                for (int ch = 0; ch < 3; ++ch) c[ch] += wa * p[k][ch];
            }
            for (int ch = 0; ch < 3; ++ch)
                out.push_back(alpha ? std::uint8_t((c[ch] + alpha / 2) / alpha) : 0);
            out.push_back(std::uint8_t((alpha + 128) >> 8));
        }
    return out;
}

TEST(Scale, EveryBlockIsExactlyTheDividedMix) {
    std::mt19937 random(7);
    auto byte = [&] { return std::uint8_t(random() % 256); };
    // Soft edges, flat runs (four equal texels), see-through texels with colour and random noise.
    engine::Image picture{61, 47, {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool flat = x > 20 && x < 40 && y > 10 && y < 30;
            const std::uint8_t alpha = flat ? 255 : (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : byte();
            picture.rgba.insert(picture.rgba.end(), {flat ? std::uint8_t(90) : byte(),
                                                     flat ? std::uint8_t(200) : byte(), byte(), alpha});
        }
    struct Case {
        engine::ScaleSource source;
        int width, height;
    };
    for (const Case& c : {
             Case{{&picture, 0, 0, 61, 47}, 183, 141},             // up three times
             Case{{&picture, 0, 0, 61, 47}, 19, 13},               // down
             Case{{&picture, 10.5f, 3.25f, 30, 40.5f}, 97, 55},    // a part, off the texel grid
             Case{{&picture, 5, 7, 40, 30, true, false}, 41, 31},  // flipped sideways, a hair larger
             Case{{&picture, 0, 0, 61, 47, false, true}, 61, 47},  // flipped upside down, same size
             Case{{&picture, 55, 40, 10, 10}, 33, 33},             // running past the picture's edge
             Case{{&picture, 0, 0, 61, 47, true, true}, 1, 1},     // one pixel
         }) {
        const int w = c.width, h = c.height;
        for (const engine::PixelRect block :
             {engine::PixelRect{0, 0, w, h}, engine::PixelRect{w / 3, h / 4, w - w / 3, h / 2 + 1}}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " from " << c.source.x << "," << c.source.y
                                              << " block " << block.x << "," << block.y);
            const int pitch = block.w * 4 + 12;  // rows need not be packed
            std::vector<std::uint8_t> got(std::size_t(pitch) * block.h, 0);
            engine::scaleBilinear(c.source, w, h, block, got.data(), pitch);
            std::vector<std::uint8_t> packed;
            for (int y = 0; y < block.h; ++y)
                packed.insert(packed.end(), got.begin() + y * pitch, got.begin() + y * pitch + block.w * 4);
            ASSERT_EQ(packed, reference(c.source, w, h, block));
        }
    }
}

// A picture of palette indices scales to exactly the pixels of the same picture in RGBA.
TEST(Scale, APalettedPictureScalesAsItsColoursInRgba) {
    std::mt19937 random(11);
    engine::PalettedImage paletted;
    paletted.width = 37;
    paletted.height = 29;
    for (std::uint32_t& colour : paletted.colours) {
        colour = std::uint32_t(random());
        if (random() % 4 == 0) colour |= 0xffu << 24;  // opaque (alpha is the fourth byte here)
    }
    engine::Image rgba{paletted.width, paletted.height, {}};
    for (int i = 0; i < paletted.width * paletted.height; ++i) {
        // Runs of one index, so some blocks of four texels are alike.
        const std::uint8_t index = std::uint8_t(i % 7 < 4 ? i / 7 : random());
        paletted.indices.push_back(index);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&paletted.colours[index]);
        rgba.rgba.insert(rgba.rgba.end(), bytes, bytes + 4);
    }
    for (const engine::ScaleSource& part : {engine::ScaleSource{nullptr, 0, 0, 37, 29},
                                            engine::ScaleSource{nullptr, 3.5f, 2.25f, 20, 21, true, false},
                                            engine::ScaleSource{nullptr, 30, 20, 10, 10, false, true}})
        for (const auto& [w, h] : {std::pair{111, 87}, std::pair{13, 9}, std::pair{37, 29}}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " from " << part.x << "," << part.y);
            engine::ScaleSource fromRgba = part, fromIndices = part;
            fromRgba.image = &rgba;
            fromIndices.paletted = &paletted;
            const engine::PixelRect block{w / 4, h / 3, w - w / 4, h - h / 3};
            std::vector<std::uint8_t> a(std::size_t(block.w) * block.h * 4), b(a.size());
            engine::scaleBilinear(fromRgba, w, h, block, a.data(), block.w * 4);
            engine::scaleBilinear(fromIndices, w, h, block, b.data(), block.w * 4);
            ASSERT_EQ(a, b);
        }
}

}  // namespace
}  // namespace enginetest
