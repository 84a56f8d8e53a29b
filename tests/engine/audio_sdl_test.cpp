// The SDL_mixer backend on SDL's dummy audio driver (no device needed): effects and music from
// real files play, volumes are kept, and an unknown or empty name plays nothing and logs once.
#include <SDL.h>

#include <cstring>

#include "engine/audio/audio.h"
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

}  // namespace
}  // namespace enginetest
