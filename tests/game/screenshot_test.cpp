// A headless screenshot is the same picture on any machine: the main menu of the README's tour,
// taken again, is pixel for pixel the committed one. When the menu changes on purpose, take the
// tour again (docs/screenshots/tour.txt says how) and commit its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/gfx/renderer.h"
#include "headless_run.h"

namespace {

using headlesstest::headless;
using headlesstest::makeTempDir;

TEST(Screenshot, TheTourMainMenuIsTheCommittedPicturePixelForPixel) {
    const std::string dir = makeTempDir();
    const auto run = headless({"--seed", "3", "--window", "960x540", "--set", "setup_7=true", "--set",
                               "options_sound=true", "--set", "options_1=true", "--set", "options_7=true"},
                              "wait 6.5\nscreenshot " + dir + "/main_menu.png\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    engine::Image taken, committed;
    ASSERT_TRUE(engine::loadImage(dir + "/main_menu.png", taken));
    ASSERT_TRUE(engine::loadImage(KOLIRAMA_SOURCE_DIR "/docs/screenshots/main_menu.png", committed));
    ASSERT_EQ(taken.width, committed.width);
    ASSERT_EQ(taken.height, committed.height);
    int differing = 0;
    std::string first;
    for (std::size_t i = 0; i < taken.rgba.size(); i += 4) {
        if (std::equal(&taken.rgba[i], &taken.rgba[i] + 4, &committed.rgba[i])) continue;
        if (differing++ == 0) {
            const int at = static_cast<int>(i / 4);
            first = "(" + std::to_string(at % taken.width) + ", " + std::to_string(at / taken.width) + ")";
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ, the first at " << first;
}

}  // namespace
