// On a 2560 x 1440 window one unit of the game covers 2.25 pixels, so the game shows the pictures
// drawn at twice the size: the tour plays exactly as with the pictures at their own size (the same
// trace, byte for byte), and a letter's outline rises from the sky to its dark line within two
// pixels, where the stretched pictures at their own size take three.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/gfx/renderer.h"
#include "headless_run.h"

namespace {

namespace fs = std::filesystem;
using headlesstest::headless;
using headlesstest::makeTempDir;

constexpr int kWidth = 2560, kHeight = 1440;
constexpr float kScale = 2.25f;  // the design space's scale in that window

struct Letter {
    float x, y, w;  // centre in window pixels (y up), width in units
};

// The visible letter outlines ("abc12.png", not their fills) of a node dump.
void findLetters(const cJSON* node, std::vector<Letter>& out) {
    static const std::regex outline(R"(abc\d+\.png)");
    const cJSON* visible = cJSON_GetObjectItemCaseSensitive(node, "visible");
    if (std::regex_match(headlesstest::textOf(node, "frame"), outline) && cJSON_IsTrue(visible))
        out.push_back({float(cJSON_GetObjectItem(node, "wx")->valuedouble),
                       float(cJSON_GetObjectItem(node, "wy")->valuedouble),
                       float(cJSON_GetObjectItem(node, "w")->valuedouble)});
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItem(node, "children")) findLetters(child, out);
}

// Along the row through a letter's centre, from the sky left of it to the first dark line: the
// pixels between 10 % and 90 % of the way from the sky's brightness to the line's.
int edgeRise(const engine::Image& shot, const Letter& letter) {
    const int y = kHeight - static_cast<int>(std::lround(letter.y));
    auto brightness = [&](int x) {
        const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
        return (p[0] + p[1] + p[2]) / 3.0;
    };
    int start = static_cast<int>(letter.x - letter.w * kScale / 2) - 5;
    const double sky = brightness(start);
    while (start < shot.width - 1 && brightness(start) > sky - 5) ++start;
    int end = start;
    while (end < shot.width - 1 && brightness(end + 1) < brightness(end) - 1) ++end;
    const double line = brightness(end);
    EXPECT_GT(sky - line, 100) << "no dark line at row " << y << " from x " << start;
    int rising = 0;
    for (int x = start - 2; x <= end + 2; ++x)
        rising += brightness(x) < sky - 0.1 * (sky - line) && brightness(x) > sky - 0.9 * (sky - line);
    return rising;
}

TEST(HeadlessDenseScreen, PicturesAtTwiceTheSizePlayTheSameTourAndDrawLettersSharp) {
    // The same assets without the set at twice the size: the game takes those at their own size.
    const std::string plainAssets = makeTempDir("kolirama-plain");
    for (const auto& entry : fs::directory_iterator(KOLIRAMA_ASSETS_DIR))
        if (entry.path().filename() != "2x")
            fs::create_symlink(entry.path(), plainAssets / entry.path().filename());
    ASSERT_TRUE(fs::is_directory(fs::path(KOLIRAMA_ASSETS_DIR) / "2x/atlases"));

    // The tour; its first question asks for a letter, seen whole two seconds after the play button.
    const std::string shots = makeTempDir("kolirama-dense-shots");
    auto play = [&](const std::string& assets, const std::string& shot) {
        std::string script = headlesstest::tourScript();
        const auto question = script.find("wait 2\n");
        EXPECT_NE(question, std::string::npos);
        script.insert(question + 7, "dump\nscreenshot " + shots + "/" + shot + "\n");
        return headless({"--seed", "3", "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                         "--set", "setup_7=true", "--set", "options_sound=true", "--set", "options_1=true",
                         "--set", "options_7=true", "--assets", assets},
                        script);
    };
    const auto dense = play(KOLIRAMA_ASSETS_DIR, "dense.png");
    const auto plain = play(plainAssets, "plain.png");
    ASSERT_EQ(dense.status, 0) << dense.errors;
    EXPECT_TRUE(dense.has(R"("ev":"scene","name":"Stamps")"));
    // The pixels painted depend on the pictures' texels (one that only grew is painted again
    // where its texels differ), the rest of the tour must not.
    auto unpainted = [](std::vector<std::string> trace) {
        for (std::string& line : trace) {
            const auto at = line.find(R"(,"pixels":)");
            if (line.find(R"("ev":"frames")") != std::string::npos && at != std::string::npos)
                line.erase(at, line.find('}', at) - at);
        }
        return trace;
    };
    EXPECT_EQ(unpainted(dense.trace), unpainted(plain.trace));

    std::vector<Letter> letters;
    for (const auto& line : dense.trace)
        if (line.find(R"("ev":"tree")") != std::string::npos)
            findLetters(cJSON_GetObjectItem(headlesstest::parseJson(line).get(), "root"), letters);
    ASSERT_GE(letters.size(), 3u);

    engine::Image denseShot, plainShot;
    ASSERT_TRUE(engine::loadImage(shots + "/dense.png", denseShot));
    ASSERT_TRUE(engine::loadImage(shots + "/plain.png", plainShot));
    int softest = 0;
    for (const Letter& letter : letters) {
        EXPECT_LE(edgeRise(denseShot, letter), 2) << "letter at " << letter.x << ", " << letter.y;
        softest = std::max(softest, edgeRise(plainShot, letter));
    }
    // What the test tells apart: the pictures at their own size, stretched, are softer.
    EXPECT_GE(softest, 3);
}

}  // namespace
