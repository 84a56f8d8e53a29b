// Every sound the game names is packaged and plays: it decodes with SDL_mixer as an effect, and
// the pieces the game streams as music (and a sample of voices) also open as music.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sounds_decoding.hpp"

using namespace sounds_check;

namespace {

std::vector<std::string> allSoundNames() {
    return readLines(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/names/sound-files-all.txt");
}

TEST(SoundFiles, EveryNamedSoundExistsDecodesAndIsNotSilent) {
    std::vector<std::string> names = allSoundNames();
    ASSERT_GT(names.size(), 1000u);
    std::vector<std::string> bad;
    for (const std::string& name : names) {
        if (!std::filesystem::exists(soundPath(name))) {
            bad.push_back(name + " (missing)");
            continue;
        }
        Decoded d = decode(name);
        if (!d.ok)
            bad.push_back(name + " (" + d.error + ")");
        else if (loudnessDb(d.samples) < -40)
            bad.push_back(name + " (silent)");
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad, first: " << bad.front();
}

TEST(SoundFiles, MusicAndJinglesOpenAsStreamedMusic) {
    for (const char* name :
         {"kolirama.mp3", "intro-kolirama.mp3", "qmtag.mp3", "qgame1.mp3", "fr_correct_1.mp3"})
        EXPECT_TRUE(loadsAsMusic(name)) << name;
}

TEST(SoundFiles, ButtonSoundIsWaveAndTheRestMp3) {
    for (const std::string& name : allSoundNames()) {
        std::FILE* f = std::fopen(soundPath(name).c_str(), "rb");
        if (!f) continue;  // reported above
        unsigned char head[4] = {0, 0, 0, 0};
        size_t got = std::fread(head, 1, 4, f);
        std::fclose(f);
        ASSERT_EQ(got, 4u) << name;
        bool wave = head[0] == 'R' && head[1] == 'I' && head[2] == 'F' && head[3] == 'F';
        bool mp3 = (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
                   (head[0] == 0xff && (head[1] & 0xe0) == 0xe0);
        if (name == "button.wav")
            EXPECT_TRUE(wave) << name;
        else
            EXPECT_TRUE(mp3) << name;
    }
}

}  // namespace
