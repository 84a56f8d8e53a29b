// Every sound the game names is packaged and plays: it decodes with SDL_mixer as an effect, and
// the pieces the game streams as music (and a sample of voices) also open as music. Each plain
// sound comes from exactly one source, so a file left behind by a deleted recipe is not taken
// for a made one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sounds_decoding.h"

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

TEST(SoundFiles, EveryPlainSoundHasExactlyOneSource) {
    std::map<std::string, std::vector<std::string>> sources;
    for (const std::string& name : synthesisedNames()) sources[name].push_back("a recipe");
    for (const std::string& line : readLines(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/src/voices/en.tsv"))
        sources[line.substr(0, line.find('\t'))].push_back("en.tsv");
    for (const std::string& name :
         readLines(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/names/sound-files-unprefixed.txt")) {
        const std::vector<std::string>& from = sources[name];
        EXPECT_EQ(from.size(), 1u) << name << " is made by " << from.size() << " sources"
                                   << (from.empty() ? "" : ", first " + from.front());
    }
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
