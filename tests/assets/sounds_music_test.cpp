// The synthesised effects and music: lengths that fit where the game plays them, five pencil
// scratches that really differ, and a theme that loops without a jump, never drops out and sits
// under the voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sounds_decoding.h"

using namespace sounds_check;

namespace {

struct LengthCase {
    const char* name;
    double shortest, longest;  // seconds, whole file
};

// Why each limit: the theme starts 1.8 s after the game's jingle; the praise voice 1.25 s after
// the magic sparkle; the maker's jingle runs while its logo shows; taps and buttons must be quick.
const LengthCase kLengths[] = {
    {"intro-kolirama.mp3", 1.0, 1.8}, {"qmtag.mp3", 1.5, 3.99},        {"magic.mp3", 0.5, 1.3},
    {"pencil1.mp3", 0.2, 0.8},        {"pencil2.mp3", 0.2, 0.8},       {"pencil3.mp3", 0.2, 0.8},
    {"pencil4.mp3", 0.2, 0.8},        {"pencil5.mp3", 0.2, 0.8},       {"pop.mp3", 0.03, 0.3},
    {"line.mp3", 0.1, 0.6},           {"changepencil.mp3", 0.05, 0.4}, {"page.mp3", 0.15, 0.8},
    {"button.wav", 0.03, 0.2},        {"click.mp3", 0.02, 0.2},        {"stamp-fx.mp3", 0.1, 0.6},
    {"applause.mp3", 1.5, 4.0},       {"kolirama.mp3", 30.0, 60.0},
};

TEST(Effects, LengthsFitWhereTheGamePlaysThem) {
    for (const LengthCase& c : kLengths) {
        Decoded d = decode(c.name);
        ASSERT_TRUE(d.ok) << c.name << ": " << d.error;
        EXPECT_GE(d.seconds(), c.shortest) << c.name;
        EXPECT_LE(d.seconds(), c.longest) << c.name;
        EXPECT_LT(peakDb(d.samples), -0.1) << c.name << " clips";
    }
}

std::vector<double> envelope(const std::vector<float>& s) {
    std::vector<double> frames;
    for (size_t at = 0; at + 441 <= s.size(); at += 441) {
        double sum = 0;
        for (size_t i = at; i < at + 441; ++i) sum += double(s[i]) * s[i];
        frames.push_back(std::sqrt(sum / 441));
    }
    return frames;
}

double similarity(const std::vector<double>& a, const std::vector<double>& b) {
    size_t n = std::max(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        double x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return ab / std::sqrt(aa * bb + 1e-30);
}

TEST(Effects, TheFivePencilScratchesDiffer) {
    std::vector<std::vector<double>> shapes;
    for (int k = 1; k <= 5; ++k) {
        Decoded d = decode("pencil" + std::to_string(k) + ".mp3");
        ASSERT_TRUE(d.ok);
        shapes.push_back(envelope(d.samples));
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_LT(similarity(shapes[i], shapes[j]), 0.9) << "pencil" << i + 1 << " and pencil" << j + 1;
}

TEST(Theme, LoopsWithoutAJumpAtTheSeam) {
    Decoded d = decode("kolirama.mp3");
    ASSERT_TRUE(d.ok) << d.error;
    const std::vector<float>& s = d.samples;
    const size_t n = s.size(), near = 882;  // 20 ms each side
    ASSERT_GT(n, 2 * near);
    double largestStep = 0;
    for (size_t i = 1; i < near; ++i) {
        largestStep = std::max(largestStep, double(std::fabs(s[i] - s[i - 1])));
        largestStep = std::max(largestStep, double(std::fabs(s[n - i] - s[n - i - 1])));
    }
    double seam = std::fabs(s[0] - s[n - 1]);
    EXPECT_LE(seam, 1.5 * largestStep + 1e-3) << "the loop jumps by " << seam;
    // Silence on either side would be heard as a gap each time round.
    std::vector<float> head(s.begin(), s.begin() + near), tail(s.end() - near, s.end());
    EXPECT_GT(loudnessDb(head), -45.0);
    EXPECT_GT(loudnessDb(tail), -45.0);
    // Nor may the end fade out: what rings at the end must ring on into the start.
    auto level = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
        return 10 * std::log10(sum / double(to - from) + 1e-12);
    };
    const size_t last = 220;  // 5 ms
    EXPECT_NEAR(level(n - last, n), level(n - last - 2205, n - last), 4.0) << "the theme fades at its end";
}

TEST(Theme, NeverDropsOutAndSitsUnderTheVoices) {
    Decoded theme = decode("kolirama.mp3");
    ASSERT_TRUE(theme.ok) << theme.error;
    for (size_t at = 0; at + 44100 <= theme.samples.size(); at += 44100) {
        std::vector<float> second(theme.samples.begin() + at, theme.samples.begin() + at + 44100);
        EXPECT_GT(loudnessDb(second), -40.0) << "quiet second at " << at / 44100 << " s";
    }
    double voices = 0;
    const char* sample[] = {"correct_1.mp3", "qgame3.mp3", "fr_qgame3.mp3", "jp_happy.mp3", "ar_stamp.mp3"};
    for (const char* name : sample) {
        Decoded v = decode(name);
        ASSERT_TRUE(v.ok) << name;
        voices += loudnessDb(v.samples) / std::size(sample);
    }
    EXPECT_LE(loudnessDb(theme.samples), voices - 4.0);
}

}  // namespace
