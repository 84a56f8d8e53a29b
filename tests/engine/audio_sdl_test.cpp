// The SDL_mixer backend on SDL's dummy audio driver (no device needed): effects and music from
// real files play, volumes are kept, and an unknown or empty name plays nothing and logs once.
// Without sound the game says so once, and the sound libraries' own lines stay in the log.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/held_output.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// A short 16-bit mono WAV: a tenth of a second of a quiet square wave.
std::string wav() {
    const std::uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
    std::string out;
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out += "data";
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 3000 : static_cast<std::uint16_t>(-3000));
    return out;
}

class SdlAudioTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        write("sounds/button.wav", wav());
        write("sounds/theme.wav", wav());
        write("sounds/broken.mp3", "not a sound");
    }
};

TEST_F(SdlAudioTest, PlaysFilesKeepsVolumesAndLogsUnknownNamesOnce) {
    auto audio = engine::makeSdlAudio();
    ASSERT_EQ(linesContaining("no sound"), 0) << "the dummy driver should open";
    audio->preloadEffect("button.wav");
    audio->playEffect("button.wav");
    audio->setEffectsVolume(0.5f);
    audio->playMusic("theme.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.25f);
    audio->pauseMusic();
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_TRUE(lines_.empty());

    for (int i = 0; i < 3; ++i) {
        audio->playEffect("missing.mp3");
        audio->playEffect("");
        audio->playEffect("broken.mp3");
        audio->playMusic("missing_theme.mp3", true);
    }
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(linesContaining("missing.mp3"), 1);
    EXPECT_EQ(linesContaining("broken.mp3"), 1);
    EXPECT_EQ(linesContaining("missing_theme.mp3"), 1);
    EXPECT_EQ(lines_.size(), 4u);
}

// MP3 decoding, with a voice the asset pipeline made (skipped before the assets are built).
TEST_F(SdlAudioTest, PlaysTheGamesMp3Sounds) {
    const fs::path built = fs::path(KOLIRAMA_ASSETS_DIR) / "sounds" / "magic.mp3";
    if (!fs::exists(built)) GTEST_SKIP() << built << " is not built yet";
    fs::copy_file(built, root_ / "sounds/magic.mp3");
    auto audio = engine::makeSdlAudio();
    audio->playEffect("magic.mp3");
    audio->playMusic("magic.mp3", false);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

// What reaches standard error (the file descriptor, as libraries write it) while `run` runs.
template <class Run>
std::string standardErrorOf(Run run) {
    std::FILE* file = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST_F(SdlAudioTest, WithoutSoundItSaysSoOnceAndTheLibrariesLinesGoToTheLog) {
    std::vector<std::string> diagnostics, warnings;
    engine::setLogSinks({[&](const std::string& line) { diagnostics.push_back(line); },
                         [&](const std::string& line) { warnings.push_back(line); }});
    // A library printing by itself while a device starts, as ALSA does without a sound card.
    const std::string printed = standardErrorOf([] {
        const engine::HeldLibraryOutput held;
        const char lines[] = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\nsecond line\n";
        ASSERT_EQ(::write(STDERR_FILENO, lines, sizeof lines - 1), static_cast<ssize_t>(sizeof lines - 1));
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(diagnostics,
              (std::vector<std::string>{"ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default",
                                        "second line"}));

    diagnostics.clear();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::unique_ptr<engine::Audio> audio;
    EXPECT_EQ(standardErrorOf([&] { audio = engine::makeSdlAudio(); }), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("no sound: ", 0), 0u) << warnings[0];
    audio->playEffect("button.wav");
    EXPECT_EQ(warnings.size(), 1u) << "said once";
}

// SDL's disk driver hears a raw file as its capture device: the microphone hears what the file
// holds, mono at 44.1 kHz, and a take played from memory does not disturb it.
TEST_F(SdlAudioTest, TheMicrophoneHearsTheDiskDriversInputFile) {
    std::vector<float> voice(44100 / 2, 0.25f);
    write("microphone.raw",
          std::string(reinterpret_cast<const char*>(voice.data()), voice.size() * sizeof(float)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (root_ / "speaker.raw").c_str(), 1);
    setenv("SDL_DISKAUDIOFILEIN", (root_ / "microphone.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto audio = engine::makeSdlAudio();
    ASSERT_TRUE(audio->hasMicrophone());
    ASSERT_TRUE(audio->openMicrophone());
    audio->playClip("take", wav());
    std::vector<float> heard;
    // The driver delivers as fast as it reads; the wait only bounds a driver that stalls.
    for (int tries = 0; tries < 5000 && heard.size() < voice.size(); ++tries) {
        const std::vector<float> more = audio->listen(0);
        heard.insert(heard.end(), more.begin(), more.end());
        if (more.empty()) SDL_Delay(1);
    }
    audio->closeMicrophone();
    ASSERT_GE(heard.size(), voice.size());
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    EXPECT_FLOAT_EQ(heard[voice.size() - 1], 0.25f);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
}  // namespace enginetest
