// The pictures drawn at twice the size for dense screens: every packaged picture has its twin,
// exactly twice as wide and high, trimmed to twice its rectangle (so a sprite covers the same
// part of the screen with either), within what the game decodes, and looking like it: halved
// again, a twin differs from its original only at the soft edges and in its reduced colours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "assets/pictures_support.h"

namespace pictures_check {
namespace {

namespace fs = std::filesystem;

// The largest side the game decodes.
constexpr int kMaxSide = 8192;

// Mean difference per channel (0-255, colours weighted by alpha) between a picture and its twin
// halved by averaging each 2 x 2 block.
double differenceFromHalved(const Png& plain, const Png& dense) {
    double total = 0;
    for (int y = 0; y < plain.h; ++y) {
        for (int x = 0; x < plain.w; ++x) {
            double halved[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const unsigned char* p = dense.at(2 * x + k % 2, 2 * y + k / 2);
                for (int c = 0; c < 3; ++c) halved[c] += p[c] * p[3] / 255.0 / 4;
                halved[3] += p[3] / 4.0;
            }
            const unsigned char* q = plain.at(x, y);
            for (int c = 0; c < 3; ++c) total += std::abs(halved[c] - q[c] * q[3] / 255.0);
            total += std::abs(halved[3] - q[3]);
        }
    }
    return total / (4.0 * plain.w * plain.h);
}

void expectTwin(const std::string& name, const Png& plain, const Png& dense) {
    ASSERT_EQ(dense.w, 2 * plain.w) << name;
    ASSERT_EQ(dense.h, 2 * plain.h) << name;
    EXPECT_LT(differenceFromHalved(plain, dense), 1.5) << name;
}

TEST(PicturesDense, EveryImageAndParticleHasItsTwinAtTwiceTheSize) {
    for (const char* folder : {"images", "particles"}) {
        int twins = 0;
        for (const auto& entry : fs::directory_iterator(assetsDir() + "/" + folder)) {
            if (entry.path().extension() != ".png") continue;
            const std::string name = entry.path().filename().string();
            const auto plain = loadPng(entry.path().string());
            const auto dense = loadPng(assetsDir() + "/2x/" + folder + "/" + name);
            ASSERT_TRUE(plain && dense) << folder << "/" << name;
            expectTwin(name, *plain, *dense);
            ++twins;
        }
        EXPECT_GT(twins, 0) << folder;
    }
}

TEST(PicturesDense, EveryAtlasFrameHasItsTwinTrimmedToTwiceItsRectangle) {
    for (const char* name : kAtlases) {
        const Atlas* plain = loadAtlas(name);
        const Atlas* dense = loadAtlas(name, "2x/atlases");
        ASSERT_TRUE(plain && dense) << name;
        EXPECT_EQ(plain->frames.size(), dense->frames.size()) << name;
        for (const auto& [frameName, f] : plain->frames) {
            auto it = dense->frames.find(frameName);
            ASSERT_NE(it, dense->frames.end()) << frameName;
            const Frame& d = it->second;
            EXPECT_EQ((std::array{d.w, d.h, d.ow, d.oh, d.ox, d.oy}),
                      (std::array{2 * f.w, 2 * f.h, 2 * f.ow, 2 * f.oh, 2 * f.ox, 2 * f.oy}))
                << frameName;
            expectTwin(frameName, frameImage(*plain, f), frameImage(*dense, d));
        }
        for (const auto& [page, png] : dense->pages) {
            EXPECT_LE(std::max(png.w, png.h), kMaxSide) << page;
        }
    }
}

}  // namespace
}  // namespace pictures_check
