// The voice line tables: English has words for every voice played under its plain name, every
// other language for every sound the game plays through the language prefix, and each line is
// something espeak-ng can read (Japanese without kanji, Russian with the stress marked where it
// stresses wrongly); no translated line speaks English, and the cheers every language plays have
// no words at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The question's own copies of asked words ("q3.mp3"), which say their word's line: code -> copies.
std::map<std::string, std::set<std::string>> questionCopies() {
    std::ifstream in(kSource / "assets/src/voices/delays.tsv");
    std::map<std::string, std::set<std::string>> copies;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 5 || cells[4] != "copies end together") continue;
        std::istringstream words(cells[3]);
        for (std::string w; words >> w;) copies[cells[0]].insert("q" + w);
    }
    return copies;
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
    // The same sounds in every language, and a language's own ones (the Korean counting words);
    // a question's copy of a word says the word's line and has none of its own.
    const auto localised = namesIn("sound-names-localised.txt");
    ASSERT_EQ(localised.size(), 93u);
    const std::set<std::string> shared(localised.begin(), localised.end());
    auto copies = questionCopies();
    ASSERT_EQ(copies["jp"].size(), 21u);
    for (const auto& code : kOtherLanguages) {
        std::vector<std::string> wanted = localised;
        for (const auto& name : namesIn("sound-files-prefixed.txt")) {
            const std::string prefix = code + "_";
            const std::string base = name.substr(prefix.size());
            if (name.rfind(prefix, 0) == 0 && !shared.count(base) && !copies[code].count(base))
                wanted.push_back(base);
        }
        expectExactly(code, wanted);
    }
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

// Rows of the pronunciation table: code, written form, what espeak-ng reads.
std::vector<std::vector<std::string>> pronunciations() {
    std::ifstream in(kSource / "assets/src/voices/pronounce.tsv");
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

const std::string kStressMark = "\xcc\x81";

std::string withoutStressMarks(std::string text) {
    for (size_t at; (at = text.find(kStressMark)) != std::string::npos;) text.erase(at, kStressMark.size());
    return text;
}

// The word standing on its own: no letter (nor stress mark) glued to it. Letters of the lines
// that mark stress are all outside ASCII.
bool containsWord(const std::string& text, const std::string& word) {
    auto letter = [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isalpha(static_cast<unsigned char>(c));
    };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) return true;
    }
    return false;
}

TEST(VoiceLines, EveryPronunciationIsUsedAndRussianStressIsMarkedWhereverTheWordStands) {
    // Each word espeak-ng stresses wrongly is listed with its stress mark; the same word written
    // without the mark in another line would be read wrongly again.
    const auto rows = pronunciations();
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u) << "pronounce.tsv: " << (row.empty() ? "" : row[0]);
        const auto lines = readLines(row[0]);
        ASSERT_FALSE(lines.empty()) << "pronounce.tsv: no voice lines for " << row[0];
        const std::string& written = row[1];
        if (lines.count(written)) continue;  // the reading of one sound's whole line
        bool used = false;
        for (const auto& [name, words] : lines) {
            used = used || words.find(written) != std::string::npos;
            if (written.find(kStressMark) != std::string::npos) {
                EXPECT_FALSE(containsWord(words, withoutStressMarks(written)))
                    << row[0] << " " << name << " writes " << withoutStressMarks(written)
                    << " without its stress mark: " << words;
            }
        }
        EXPECT_TRUE(used) << "pronounce.tsv: " << row[0] << " " << written << " is in no line";
    }
}

TEST(VoiceLines, StressMarksStandOnVowels) {
    const std::string vowels = "аеёиоуыэюяАЕЁИОУЫЭЮЯ";
    for (const auto& [name, words] : readLines("ru")) {
        for (size_t at = words.find(kStressMark); at != std::string::npos;
             at = words.find(kStressMark, at + 1)) {
            ASSERT_GE(at, 2u) << name;
            EXPECT_NE(vowels.find(words.substr(at - 2, 2)), std::string::npos)
                << "ru " << name << ": " << words;
        }
    }
}

std::set<std::string> latinWords(const std::string& text) {
    std::set<std::string> words;
    static const std::regex word("[A-Za-z]{2,}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
        std::string w = it->str();
        for (char& c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
        words.insert(w);
    }
    return words;
}

TEST(VoiceLines, NoTranslatedLineSpeaksEnglish) {
    // Words English shares with a language (its own "robot", "super") are that language's words too.
    const std::map<std::string, std::set<std::string>> shared = {
        {"fr", {"bravo", "super", "six", "rectangle", "triangle", "robot", "parents"}},
        {"ge", {"super", "oval"}},
        {"sp", {"robot"}},
        {"bp", {"zero", "oval", "do", "bravo"}},
    };
    std::set<std::string> english;
    for (const auto& [name, words] : readLines("en"))
        for (const auto& w : latinWords(words)) english.insert(w);
    for (const auto& code : kOtherLanguages) {
        const auto own = shared.count(code) ? shared.at(code) : std::set<std::string>{};
        for (const auto& [name, words] : readLines(code))
            for (const auto& w : latinWords(words))
                EXPECT_FALSE(english.count(w) && !own.count(w))
                    << code << " " << name << " says \"" << w << "\"";
    }
}

TEST(VoiceLines, CheersHaveNoWords) {
    // happy1 ... happy6 are played in every language: a cheer, laughter, a "yay", no English.
    static const std::regex cheer("((ya+y|woo|hoo|ha|hee|whe+)[ !,-]*)+", std::regex::icase);
    const auto lines = readLines("en");
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "happy" + std::to_string(n) + ".mp3";
        ASSERT_TRUE(lines.count(name)) << name;
        EXPECT_TRUE(std::regex_match(lines.at(name), cheer)) << name << ": " << lines.at(name);
    }
}

}  // namespace
