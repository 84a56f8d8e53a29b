// Shared by the benchmarks: a throw-away asset folder with one sprite picture, so the scenes are
// built through the same calls the game makes; it is removed when the benchmark ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gfx/renderer.h"
#include "engine/platform/files.h"

namespace benchscene {

// The folder, removed when the benchmark ends.
struct BenchFolder {
    std::string dir;
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The folder's one picture, "ball.png": a 32 x 32 ball.
inline engine::Image ballPicture() {
    engine::Image ball{32, 32, {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16;
            const bool inside = dx * dx + dy * dy < 15 * 15;
            ball.rgba.insert(ball.rgba.end(), {std::uint8_t(128 + 4 * x), std::uint8_t(64 + 4 * y), 200,
                                               std::uint8_t(inside ? 255 : 0)});
        }
    return ball;
}

// Makes the folder once per process and points the engine at it.
inline void useBenchAssets() {
    static const BenchFolder root = [] {
        char pattern[] = "/tmp/kolirama-bench-XXXXXX";
        std::string dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/images");
        engine::savePng(dir + "/images/ball.png", ballPicture());
        return BenchFolder{dir};
    }();
    engine::setAssetRoot(root.dir);
}

}  // namespace benchscene
