// The voice line tables: English has words for every voice played under its plain name, every
// other language for every sound the game plays through the language prefix, and each line is
// something espeak-ng can read (Japanese without kanji).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KOLIRAMA_SOURCE_DIR;
const std::vector<std::string> kOtherLanguages = {"jp", "fr", "ge", "tc", "sc", "ko",
                                                  "sp", "ru", "fa", "bp", "ar"};

// Played plain but made by the synthesiser, not spoken.
const std::set<std::string> kEffects = {
    "qmtag.mp3",    "changepencil.mp3", "page.mp3",           "button.wav",   "magic.mp3", "pencil1.mp3",
    "pencil2.mp3",  "pencil3.mp3",      "pencil4.mp3",        "pencil5.mp3",  "pop.mp3",   "line.mp3",
    "stamp-fx.mp3", "applause.mp3",     "intro-kolirama.mp3", "kolirama.mp3", "click.mp3"};

std::vector<std::string> namesIn(const std::string& list) {
    std::ifstream in(kSource / "assets/names" / list);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// sound name -> words; a malformed line is recorded under "" so the test names it
std::map<std::string, std::string> readLines(const std::string& code) {
    std::ifstream in(kSource / "assets/src/voices" / (code + ".tsv"));
    std::map<std::string, std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
            lines[""] += line + " | ";
            continue;
        }
        lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

void expectExactly(const std::string& code, const std::vector<std::string>& wanted) {
    const auto lines = readLines(code);
    EXPECT_EQ(lines.count(""), 0u) << code
                                   << ".tsv has malformed lines: " << (lines.count("") ? lines.at("") : "");
    std::set<std::string> want(wanted.begin(), wanted.end());
    for (const auto& name : want) {
        auto it = lines.find(name);
        EXPECT_TRUE(it != lines.end() && !it->second.empty()) << code << ".tsv has no words for " << name;
    }
    for (const auto& [name, words] : lines) {
        if (!name.empty()) {
            EXPECT_TRUE(want.count(name)) << code << ".tsv speaks " << name << ", which is never played";
        }
    }
}

TEST(VoiceLines, EnglishSpeaksEveryVoicePlayedUnderItsPlainName) {
    std::vector<std::string> voices;
    for (const auto& name : namesIn("sound-files-unprefixed.txt"))
        if (!kEffects.count(name)) voices.push_back(name);
    ASSERT_GT(voices.size(), 100u);
    expectExactly("en", voices);
}

TEST(VoiceLines, EveryOtherLanguageSpeaksEverySoundPlayedWithItsPrefix) {
    const auto localised = namesIn("sound-names-localised.txt");
    ASSERT_EQ(localised.size(), 93u);
    for (const auto& code : kOtherLanguages) expectExactly(code, localised);
}

TEST(VoiceLines, JapaneseIsWrittenInKana) {
    // espeak-ng reads no kanji: a line holding one would be mispronounced or skipped.
    for (const auto& [name, words] : readLines("jp")) {
        for (std::size_t i = 0; i + 2 < words.size(); ++i) {
            const auto b0 = static_cast<unsigned char>(words[i]);
            if ((b0 & 0xF0) != 0xE0) continue;
            const char32_t cp = ((b0 & 0x0F) << 12) | ((words[i + 1] & 0x3F) << 6) | (words[i + 2] & 0x3F);
            EXPECT_FALSE(cp >= 0x4E00 && cp <= 0x9FFF) << "jp " << name << ": " << words;
        }
    }
}

}  // namespace
