// The voices: all equally loud, never clipped, long enough for a three-year-old to catch, without
// long silences, not dragging on, starting right away; and each question that another recording
// follows is over before that one starts (where both start together, the question leaves room for
// the asked word), without keeping the child waiting for the asked word, and where the asked words
// (or the question's own copies of them) end together the rest of the sentence follows each of them
// without a pause; sounds the game plays one after another at a fixed pace are each over before the
// next; and the two Chinese scripts share a clip only where their lines read alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sounds_decoding.h"

using namespace sounds_check;

namespace {

const std::string kSource = KOLIRAMA_SOURCE_DIR;
// Silence a question may leave before its asked word; where the word comes first, the wait after
// the shortest word before the rest of the question (the longest word sets when that starts).
constexpr double kLongestWaitAfterQuestion = 0.5;
constexpr double kLongestWaitAfterWord = 1.0;
// Where every asked word ends where the longest does: a breath, not a pause in the sentence.
constexpr double kLongestGapInside = 0.15;
// Every voice is over within this, so none is still playing when the nudge asks again.
constexpr double kLongestVoice = 5.4;
// The least silence between two sounds played in a row.
constexpr double kGapBeforeNextSound = 0.03;

std::vector<std::string> voiceNames() {
    std::vector<std::string> synth = synthesisedNames();
    std::set<std::string> effects(synth.begin(), synth.end());
    std::vector<std::string> names;
    for (const std::string& name : readLines(kSource + "/assets/names/sound-files-all.txt"))
        if (!effects.count(name)) names.push_back(name);
    return names;
}

std::string withCode(const std::string& code, const std::string& base) {
    return code == "en" ? base : code + "_" + base;
}

TEST(Voices, AllEquallyLoudUnclippedAndOfSaneLength) {
    std::vector<std::string> names = voiceNames();
    ASSERT_GT(names.size(), 1000u);
    std::vector<double> levels;
    std::ostringstream bad;
    int failures = 0;
    for (const std::string& name : names) {
        Decoded d = decode(name);
        if (!d.ok) continue;  // reported by the file checks
        double level = loudnessDb(d.samples);
        Span span = soundingSpan(d.samples);
        levels.push_back(level);
        std::string why;
        if (std::abs(level + 20.0) > 1.5)
            why = "loudness " + std::to_string(level) + " dB";
        else if (peakDb(d.samples) > -0.1)
            why = "clipped";
        else if (span.end - span.start < 0.3)
            why = "only " + std::to_string(span.end - span.start) + " s of voice";
        else if (longestPause(d.samples) > 0.6)
            why = "a pause of " + std::to_string(longestPause(d.samples)) + " s";
        else if (span.end > kLongestVoice)
            why = "lasts " + std::to_string(span.end) + " s";
        if (!why.empty() && failures++ < 20) bad << "\n  " << name << ": " << why;
    }
    EXPECT_EQ(failures, 0) << failures << " voices out of range:" << bad.str();
    std::sort(levels.begin(), levels.end());
    ASSERT_FALSE(levels.empty());
    EXPECT_LT(levels.back() - levels.front(), 3.0)
        << "quietest " << levels.front() << " dB, loudest " << levels.back();
}

TEST(Voices, OrdinaryClipsStartRightAway) {
    // A late start would mean the encoder's delay got into the files and every timing is off.
    for (const char* name : {"qgame1.mp3", "l1.mp3", "fr_qgame2.mp3", "ru_correct_1.mp3", "tc_qgame7.mp3"}) {
        Decoded d = decode(name);
        ASSERT_TRUE(d.ok) << name;
        EXPECT_LT(soundingSpan(d.samples).start, 0.03) << name;
    }
}

TEST(Voices, QuestionsFitTheDelayBeforeTheAskedWord) {
    std::vector<std::string> rows = readLines(kSource + "/assets/src/voices/delays.tsv");
    ASSERT_GT(rows.size(), 30u);
    std::ostringstream bad;
    int failures = 0;
    for (const std::string& row : rows) {
        std::istringstream cells(row);
        std::string code, question, delayText, askedText, endTogether;
        std::getline(cells, code, '\t');
        std::getline(cells, question, '\t');
        std::getline(cells, delayText, '\t');
        std::getline(cells, askedText, '\t');
        std::getline(cells, endTogether, '\t');
        // The question plays its own copy of each word, "q3.mp3" for "3.mp3", where the mark says so.
        const bool copies = endTogether == "copies end together";
        std::istringstream askedWords(askedText);
        std::vector<std::string> asked;
        for (std::string w; askedWords >> w;) asked.push_back(copies ? "q" + w : w);
        const double longestWait =
            copies || endTogether == "end together" ? kLongestGapInside : kLongestWaitAfterWord;
        double delay = std::atof(delayText.c_str());
        Decoded q = decode(withCode(code, question));
        ASSERT_TRUE(q.ok) << withCode(code, question) << ": " << q.error;
        Span qs = soundingSpan(q.samples);
        const bool isQuestion = question.rfind("qgame", 0) == 0;
        if (delay > 0.05) {
            if (qs.end >= delay) {
                ++failures;
                bad << "\n  " << withCode(code, question) << " ends at " << qs.end
                    << " s, the next sound starts at " << delay << " s";
            } else if (isQuestion && delay - qs.end > kLongestWaitAfterQuestion) {
                ++failures;
                bad << "\n  " << withCode(code, question) << " ends at " << qs.end
                    << " s and leaves the child " << delay - qs.end << " s of silence before the asked word";
            }
            continue;
        }
        ASSERT_FALSE(asked.empty()) << code << " " << question << ": both start together, but no asked words";
        for (const std::string& w : asked) {
            Decoded word = decode(withCode(code, w));
            ASSERT_TRUE(word.ok) << withCode(code, w);
            double wordEnd = soundingSpan(word.samples).end;
            if (wordEnd >= qs.start) {
                ++failures;
                bad << "\n  " << withCode(code, w) << " (to " << wordEnd << " s) runs into "
                    << withCode(code, question) << " (from " << qs.start << " s)";
            } else if (qs.start - wordEnd > longestWait) {
                ++failures;
                bad << "\n  after " << withCode(code, w) << " (to " << wordEnd << " s) the child waits until "
                    << qs.start << " s for the rest of " << withCode(code, question);
            }
        }
    }
    EXPECT_EQ(failures, 0) << bad.str();
}

TEST(Voices, SoundsPlayedInARowAreOverBeforeTheNext) {
    // Counted pictures and the members of a sequence are named at a fixed pace, after the
    // question; a word still sounding when the next starts makes the two one blur.
    const std::vector<std::string> codes = {"en", "jp", "fr", "ge", "tc", "sc",
                                            "ko", "sp", "ru", "fa", "bp", "ar"};
    std::map<std::string, double> spacings;
    for (const std::string& row : readLines(kSource + "/assets/src/voices/spacings.tsv")) {
        std::istringstream cells(row);
        double spacing = 0;
        cells >> spacing;
        for (std::string sound; cells >> sound;)
            spacings[sound] = spacings.count(sound) ? std::min(spacings[sound], spacing) : spacing;
    }
    ASSERT_GE(spacings.size(), 13u);
    const std::vector<std::string> names = readLines(kSource + "/assets/names/sound-files-all.txt");
    const std::set<std::string> packaged(names.begin(), names.end());
    std::ostringstream bad;
    for (const auto& [sound, spacing] : spacings) {
        for (const std::string& code : codes) {
            if (!packaged.count(withCode(code, sound))) continue;  // a language's own counting words
            Decoded d = decode(withCode(code, sound));
            ASSERT_TRUE(d.ok) << withCode(code, sound) << ": " << d.error;
            const double end = soundingSpan(d.samples).end;
            if (end > spacing - kGapBeforeNextSound)
                bad << "\n  " << withCode(code, sound) << " sounds until " << end
                    << " s, the next sound follows at " << spacing << " s";
        }
    }
    EXPECT_TRUE(bad.str().empty()) << bad.str();
}

// file name without the language prefix -> how espeak-ng read its line, from the review sheet
std::map<std::string, std::string> readings(const std::string& code) {
    std::map<std::string, std::string> read;
    for (const std::string& row :
         readLines(std::string(KOLIRAMA_ASSETS_DIR) + "/review/sounds/voices-" + code + ".tsv")) {
        std::vector<std::string> cells;
        std::istringstream split(row);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 6) continue;
        // Stress and word grouping aside: the same syllables and tones are the same reading.
        std::string sounds;
        for (char c : cells[5])
            if (std::string("'\",_| -").find(c) == std::string::npos) sounds += c;
        read[cells[0].substr(code.size() + 1)] = sounds;
    }
    return read;
}

std::string bytesOf(const std::string& name) {
    std::ifstream in(soundPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Voices, ChineseScriptsShareAClipOnlyWhereTheyReadAlike) {
    // Both scripts are read by one Mandarin voice, so a line written in either script that reads
    // the same gives the same clip, and that is right. A clip shared where the lines read
    // differently (another wording, another tone) says the other script's words.
    const auto traditional = readings("tc"), simplified = readings("sc");
    ASSERT_GT(traditional.size(), 90u);
    std::ostringstream bad;
    int shared = 0;
    for (const auto& [base, tcReading] : traditional) {
        auto sc = simplified.find(base);
        ASSERT_TRUE(sc != simplified.end()) << base;
        ASSERT_FALSE(tcReading.empty() || sc->second.empty()) << base << ": no reading in a review sheet";
        const std::string tcClip = bytesOf("tc_" + base);
        ASSERT_FALSE(tcClip.empty()) << "tc_" << base;
        if (tcClip != bytesOf("sc_" + base)) continue;
        ++shared;
        if (tcReading != sc->second)
            bad << "\n  tc_" << base << " and sc_" << base << " are one clip, but read " << tcReading
                << " and " << sc->second;
    }
    EXPECT_TRUE(bad.str().empty()) << bad.str();
    EXPECT_GT(shared, 0) << "no line reads alike in both scripts: the check compares nothing";
}

TEST(Voices, WordsEspeakMisreadAreReadAsAChildHearsThem) {
    // The Arabic "colour!" (lawwin, not la-un) in every line that says it, the umbrella and seven
    // in pause (mizalla, sab'a); from the review sheet's readings, stress marks aside.
    const auto arabic = readings("ar");
    int colour = 0;
    for (const auto& [base, reading] : arabic) {
        if (base.rfind("qgame", 0) != 0 || reading.find("awwin") == std::string::npos) continue;
        ++colour;
    }
    EXPECT_GE(colour, 15) << "lines that say lawwin";
    for (const auto& [base, reading] : arabic) EXPECT_EQ(reading.find("lau:n"), std::string::npos) << base;
    EXPECT_EQ(arabic.at("umbrella.mp3"), "miZa.lla");
    EXPECT_EQ(arabic.at("7.mp3"), "sabAa");
}

}  // namespace
