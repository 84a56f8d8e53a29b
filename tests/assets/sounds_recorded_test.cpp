// A person's recording of a line replaces the synthesised clip: it is trimmed and levelled like a
// synthesised one, counted in the build's report and checked against the same delays (a take that
// is too long fails the build instead of being sped up, and so does one of a row of sounds played
// at a fixed pace that lasts longer than its spacing).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sounds_decoding.h"

namespace fs = std::filesystem;
using namespace sounds_check;

namespace {

// A "take": a hummed tone of the given length between two half-second silences, 44.1 kHz mono;
// with a pause, the tone stops that long in its middle.
void writeTake(const fs::path& path, double voiceSeconds, double amplitude = 3000, double pause = 0) {
    const int rate = 44100;
    std::vector<int16_t> samples(size_t(rate * 0.5), 0);
    for (int i = 0; i < int(rate * voiceSeconds); ++i) {
        const double tone = amplitude * std::sin(2 * M_PI * 220.0 * i / rate);
        samples.push_back(int16_t(std::clamp(tone, -32768.0, 32767.0)));
        if (i == int(rate * voiceSeconds / 2)) samples.resize(samples.size() + size_t(rate * pause), 0);
    }
    samples.resize(samples.size() + size_t(rate * 0.5), 0);
    auto le = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) out.put(char((v >> (8 * b)) & 0xff));
    };
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = uint32_t(samples.size() * 2);
    out << "RIFF";
    le(out, 36 + data, 4);
    out << "WAVEfmt ";
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, rate, 4), le(out, rate * 2, 4), le(out, 2, 2),
        le(out, 16, 2);
    out << "data";
    le(out, data, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(data));
}

struct ToolRun {
    int status = -1;
    std::string report;
};

class RecordedVoice : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kolirama-recorded-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "recorded");
        write("lines.tsv", "qgame1.mp3\tPaint the letter\nl1.mp3\tA\n");
        write("voices.tsv", "en\ten-us+f3\t65\t140\n");
        write("delays.tsv", "en\tqgame1.mp3\t1.6\n");
        write("spacings.tsv", "1.0\tl1.mp3\n");
        write("names.txt", "qgame1.mp3\nl1.mp3\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    ToolRun speak(const std::string& code = "en", const std::string& more = "") {
        std::string command = std::string(KOLIRAMA_VOICES_TOOL) + " --code " + code + " --lines " +
                              p("lines.tsv") + " --voices " + p("voices.tsv") + " --delays " +
                              p("delays.tsv") + " --spacings " + p("spacings.tsv") + " --names " +
                              p("names.txt") + " --recorded " + p("recorded") + " --out " + p("out") +
                              " --cache " + p("cache") + more + " > " + p("report.txt") + " 2>&1";
        ToolRun run;
        run.status = std::system(command.c_str());
        std::ifstream in(dir_ / "report.txt");
        run.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run;
    }

    std::string p(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(RecordedVoice, ReplacesTheSynthesisedClipTrimmedAndLevelled) {
    writeTake(dir_ / "recorded/qgame1.wav", 0.8);
    ToolRun run = speak();
    ASSERT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("voices en: 1 recorded, 1 synthesised"), std::string::npos) << run.report;
    Decoded clip = decode(p("out/qgame1.mp3"));
    ASSERT_TRUE(clip.ok) << clip.error;
    Span span = soundingSpan(clip.samples);
    EXPECT_LT(span.start, 0.03);  // the silence before the take is cut
    EXPECT_NEAR(span.end - span.start, 0.8, 0.05);
    EXPECT_NEAR(loudnessDb(clip.samples), -20.0, 1.5);
}

// The same rules as the parents' recorder: a clipped take or one with a long pause inside is
// refused too.
TEST_F(RecordedVoice, TooLongForItsTimeTooShortToHearClippedOrPausedFailsTheBuild) {
    struct Case {
        const char* file;
        double seconds;
        const char* complaint;  // the line's start and, after how long the take lasts, its end
        const char* end;
        double amplitude = 3000;
        double pause = 0;
    };
    // A take too long says in one line which file, how long it lasts and how long it may last.
    for (const Case& c :
         {Case{"qgame1.wav", 1.8, "/recorded/qgame1.wav lasts 1.8",
               " s, but qgame1.mp3 may last 1.55 s (the next sound starts at 1.60 s): record it shorter"},
          Case{"l1.wav", 0.15, "too short to hear", ""},
          Case{"l1.wav", 1.1, "/recorded/l1.wav lasts 1.1",
               " s, but l1.mp3 may last 0.95 s (the next sound of its row follows at 1.00 s): record it "
               "shorter"},
          Case{"qgame1.wav", 0.8, "is clipped", "", 60000},
          Case{"qgame1.wav", 0.8, "has a long pause inside", "", 3000, 1.0}}) {
        fs::remove_all(dir_ / "recorded");
        fs::create_directories(dir_ / "recorded");
        writeTake(dir_ / "recorded" / c.file, c.seconds, c.amplitude, c.pause);
        ToolRun run = speak();
        EXPECT_NE(run.status, 0) << c.file << "\n" << run.report;
        const auto at = run.report.find(c.complaint);
        ASSERT_NE(at, std::string::npos) << run.report;
        const std::string line = run.report.substr(at, run.report.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(c.end)) << line;
    }
}

TEST_F(RecordedVoice, ALineEspeakReadsWithAnotherLanguagesVoiceFailsTheBuildUntilRespelled) {
    write("lines.tsv", "qgame3.mp3\tVerbinde die Tierbabys mit ihren Eltern.\n");
    write("voices.tsv", "ge\tde+f3\t65\t140\n");
    write("names.txt", "qgame3.mp3\n");
    ToolRun run = speak("ge");
    EXPECT_NE(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("qgame3.mp3 with its \"en\" voice"), std::string::npos) << run.report;
    write("pronounce.tsv", "ge\tTierbabys\tTierbehbies\n");
    run = speak("ge", " --pronounce " + p("pronounce.tsv"));
    EXPECT_EQ(run.status, 0) << run.report;
}

}  // namespace

// Asked words that are also said at a tap: the question plays its own copies, made from the words'
// lines (or their recordings) and moved to end together; the words themselves start at once, and
// the parents' recorder gets one line per word, naming its copy.
TEST_F(RecordedVoice, AQuestionsCopiesOfItsWordsEndTogetherAndTheWordsStartAtOnce) {
    write("lines.tsv", "qgame2.mp3\tis the number to paint\n1.mp3\tone\n2.mp3\tseventy seven\n");
    write("delays.tsv", "en\tqgame2.mp3\t0.01\t1.mp3 2.mp3\tcopies end together\n");
    write("spacings.tsv", "");
    write("names.txt", "qgame2.mp3\n1.mp3\n2.mp3\nq1.mp3\nq2.mp3\n");
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "1.wav recorded" : "all synthesised");
        if (recorded) writeTake(dir_ / "recorded/1.wav", 0.4);
        ToolRun run = speak("en", " --table " + p("table.tsv"));
        ASSERT_EQ(run.status, 0) << run.report;
        EXPECT_NE(run.report.find(recorded ? "2 recorded, 3 synthesised" : "0 recorded, 5 synthesised"),
                  std::string::npos)
            << run.report;
        Span one = soundingSpan(decode(p("out/1.mp3")).samples);
        Span copyOfOne = soundingSpan(decode(p("out/q1.mp3")).samples);
        Span copyOfTwo = soundingSpan(decode(p("out/q2.mp3")).samples);
        Span rest = soundingSpan(decode(p("out/qgame2.mp3")).samples);
        EXPECT_LT(one.start, 0.03);
        EXPECT_NEAR(copyOfOne.end - copyOfOne.start, one.end - one.start, 0.05);
        EXPECT_GT(copyOfOne.start, 0.1);
        EXPECT_NEAR(copyOfOne.end, copyOfTwo.end, 0.02);
        EXPECT_LE(rest.start - copyOfOne.end, 0.15);
        EXPECT_GT(rest.start, copyOfTwo.end);
        std::ifstream in(dir_ / "table.tsv");
        const std::string table(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(table.find("\n1.mp3\tone\t"), std::string::npos) << table;
        EXPECT_NE(table.find("\tq1.mp3\n"), std::string::npos) << table;
        EXPECT_EQ(table.find("\nq1.mp3"), std::string::npos) << table;
    }
}
