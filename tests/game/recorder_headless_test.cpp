// The recorder through the headless driver, as a parent uses it: the microphone hears a WAV file,
// the take of the French letter question is kept in the data folder, and the next launch's
// question plays it (the trace names the parent's clip).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_run.h"
#include "voice_rules/clip.h"

namespace {

using headlesstest::headless;
using headlesstest::HeadlessRun;
using headlesstest::makeTempDir;

TEST(RecorderHeadless, AKeptTakeFromTheMicrophoneIsHeardInTheNextLaunchsQuestion) {
    const std::string dir = makeTempDir("kolirama-recorder-run");
    voice_rules::Clip hum{44100, std::vector<float>(44100 * 3 / 10, 0.0f)};
    for (int i = 0; i < 44100 * 9 / 10; ++i)
        hum.samples.push_back(static_cast<float>(0.3 * std::sin(2 * M_PI * 220.0 * i / 44100)));
    const std::string microphone = dir + "/hum.wav";
    ASSERT_TRUE(voice_rules::writeWave(microphone, hum));

    // The settings by their one-second hold, the recorder, the first question's record button,
    // stop after the count-in and a second and a half, keep.
    const std::string record =
        "wait 6\ndown 579 120\nwait 1.2\nup 579 120\nwait 1\n"
        "tap 361 490\nwait 0.5\n"
        "tap 886 440\nwait 4.5\ntap 600 210\nwait 0.5\ntap 470 195\nwait 0.5\n";
    const HeadlessRun first =
        headless({"--lang", "fr", "--store", dir + "/data", "--microphone", microphone}, record);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_TRUE(first.has(R"("ev":"microphone","op":"open")"));
    EXPECT_TRUE(first.has(R"("ev":"effect","clip":"take")"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/voices/fr/qgame1.wav")) << first.errors;

    std::vector<std::string> onlyLetters = {"--lang",      "fr",    "--store",
                                            dir + "/data", "--set", "options_1=true"};
    for (int n = 2; n <= 18; ++n)
        onlyLetters.insert(onlyLetters.end(), {"--set", "options_" + std::to_string(n) + "=false"});
    const HeadlessRun second = headless(onlyLetters, "wait 6\ntap 512 320\nwait 3\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_TRUE(second.has(R"("ev":"effect","name":"fr_qgame1.mp3","recorded":"voices/fr/qgame1.wav")"));
}

}  // namespace
