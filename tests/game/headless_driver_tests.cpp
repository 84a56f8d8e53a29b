// The headless driver as outside checks use it: command line in, trace out.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/store.h"
#include "game/util/settings_keys.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/headless.h"
#include "host/desktop/options.h"

namespace {

using headlesstest::headless;
using headlesstest::HeadlessRun;
using headlesstest::makeTempDir;

// Runs the game through the headless driver and compares the trace it prints, line by line.
// headless() takes a command line and a script, and returns the exit status, the trace lines and
// the error text; a few tests call the option parser, settingValue or runHeadless directly. Time
// is counted in frames, 60 to the second, so times can be compared as exact text. Status 0 is a
// clean run, 1 output that could not be written, 2 a bad script, and 128 plus the number a signal.
// Runs given the same --store folder share settings, so their order matters. storeEvents keeps the
// setting writes and flushes of a trace in their order.
std::vector<std::string> storeEvents(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const auto& line : trace) {
        if (line.find("\"ev\":\"store\"") != std::string::npos ||
            line.find("\"ev\":\"flush\"") != std::string::npos)
            out.push_back(line);
    }
    return out;
}

TEST(HeadlessDriver, SameArgumentsGiveTheSameTraceByteForByte) {
    const std::string script =
        "# a child taps around\n"
        "wait 1\n"
        "tap 512 320\n"
        "down 100 100\nmove 200 150\nup 200 150\n"
        "wait 2.5\n"
        "dump\n"
        "background\nwait 0.5\nforeground\n"
        "back\n"
        "wait 1\n";
    const HeadlessRun first = headless({"--seed", "7", "--window", "1024x768"}, script);
    const HeadlessRun second = headless({"--seed", "7", "--window", "1024x768"}, script);
    ASSERT_EQ(first.status, 0) << first.errors;
    // Two empty traces would also be equal, so the run must first have produced something.
    EXPECT_GT(first.trace.size(), 3u);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.trace.front(), R"({"t":0.000,"ev":"start","window":[1024,768],"seed":7,"lang":"en"})");
    EXPECT_TRUE(first.has(R"("ev":"tree","root":{"type":)"));
    // The script's "background" pauses the music and its "foreground" resumes it.
    EXPECT_TRUE(first.has(R"("ev":"music","op":"pause")"));
    EXPECT_TRUE(first.has(R"("ev":"music","op":"resume")"));
}

TEST(HeadlessDriver, FirstLaunchWritesTheDefaultsInOrderThenFlushes) {
    const std::string store = makeTempDir();
    const HeadlessRun run = headless({"--store", store}, "wait 0.1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front(), R"({"t":0.000,"ev":"start","window":[1280,720],"seed":1,"lang":"en"})");
    EXPECT_EQ(run.trace.back(), R"({"t":0.100,"ev":"exit"})");

    // Entry n - 1 is the default of options_n, since the activities are numbered from 1.
    const bool on[kActivities] = {true, false, false, true, false, false, true,  false, true,
                                  true, false, false, true, false, true,  false, false, true};
    std::vector<std::string> expected = {
        R"({"t":0.000,"ev":"store","key":"EN","value":true})",
        R"({"t":0.000,"ev":"store","key":"didPlaySecondSong","value":false})",
        R"({"t":0.000,"ev":"store","key":"setup_7","value":true})"};
    for (int n = 1; n <= kActivities; ++n) {
        expected.push_back(R"({"t":0.000,"ev":"store","key":"options_)" + std::to_string(n) +
                           R"(","value":)" + (on[n - 1] ? "true" : "false") + "}");
    }
    expected.push_back(R"({"t":0.000,"ev":"store","key":"options_sound","value":true})");
    expected.push_back(R"({"t":0.000,"ev":"store","key":"nudge","value":true})");
    expected.push_back(R"({"t":0.000,"ev":"store","key":"nbRightQuestionsInRow","value":0})");
    expected.push_back(R"({"t":0.000,"ev":"flush"})");
    const auto written = storeEvents(run.trace);
    // Checked first because the range below would run past the end of a shorter list. Only the
    // beginning is compared, as the scene may write more settings afterwards.
    ASSERT_GE(written.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + expected.size()), expected);
    EXPECT_TRUE(run.has(R"({"t":0.000,"ev":"scene","name":"PreIntro"})"));

    // The next launch on the same folder finds its settings on disk: only the resets are written.
    const HeadlessRun again = headless({"--store", store}, "quit\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    const auto rewritten = storeEvents(again.trace);
    ASSERT_GE(rewritten.size(), 4u);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(std::vector<std::string>(rewritten.begin(), rewritten.begin() + 4),
              (std::vector<std::string>{R"({"t":0.000,"ev":"store","key":"EN","value":true})",
                                        R"({"t":0.000,"ev":"store","key":"didPlaySecondSong","value":false})",
                                        R"({"t":0.000,"ev":"store","key":"nbRightQuestionsInRow","value":0})",
                                        R"({"t":0.000,"ev":"flush"})"}));
}

TEST(HeadlessDriver, WithoutAScriptTheRunLastsTenSeconds) {
    const HeadlessRun run = headless({"--lang", "fr"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.front(), R"({"t":0.000,"ev":"start","window":[1280,720],"seed":1,"lang":"fr"})");
    EXPECT_EQ(run.trace.back(), R"({"t":10.000,"ev":"exit"})");
    // The "EN" setting follows the language: true in the English runs, false for "fr".
    EXPECT_TRUE(run.has(R"("key":"EN","value":false)"));
}

TEST(HeadlessDriver, ScriptTimeIsCountedInFramesAndQuitEndsTheRun) {
    // 0.5 s = 30 frames, a tap 2 frames, wait 0.01 rounds to 1 frame; nothing after quit runs.
    const HeadlessRun run = headless({}, "wait 0.5\ntap 10 10\nwait 0.01\nquit\nwait 5\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // 30 + 2 + 1 = 33 frames, and 33 / 60 = 0.550 s. Had the wait after quit run, the time would
    // be 5.550.
    EXPECT_EQ(run.trace.back(), R"({"t":0.550,"ev":"exit"})");
}

// The run happens inside the test's own process, so the signal goes to that process, and the
// driver has to catch it, close the trace and put the old handling back.
TEST(HeadlessDriver, SigtermOrSigintEndsARunMidwayWithItsTraceClosed) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        struct sigaction earlier {};
        struct sigaction byDefault {};
        // Starting from the default handling lets the sender see when the run installs its own
        // handler, and gives the last check a known value to find again.
        byDefault.sa_handler = SIG_DFL;
        sigaction(signal, &byDefault, &earlier);
        // Sent once the run has taken the signal over, as a benchmark stops a run that has begun.
        std::thread sender([signal = signal] {
            // With a null second argument sigaction only reads the current handling. The loop ends
            // once it is no longer the default; a signal sent before that would end the whole test
            // program.
            for (struct sigaction now{}; sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kill(getpid(), signal);
        });
        const HeadlessRun run = headless({}, "wait 10000000\n");  // days of frames
        sender.join();
        // The shell's convention for a run ended by a signal: SIGINT, 2, gives 130 and SIGTERM,
        // 15, gives 143.
        EXPECT_EQ(run.status, 128 + signal) << run.errors;
        ASSERT_GE(run.trace.size(), 2u);
        // Even a run cut short writes its "frames" summary, as the last line but one, before the
        // exit line.
        EXPECT_NE(run.trace.end()[-2].find(R"("ev":"frames")"), std::string::npos);
        EXPECT_NE(run.trace.back().find(std::string(R"("ev":"exit","signal":")") + name + "\"}"),
                  std::string::npos)
            << run.trace.back();
        struct sigaction after {};
        // One call puts back the handling from before the test and hands over what the run left
        // behind.
        sigaction(signal, &earlier, &after);
        EXPECT_EQ(after.sa_handler, SIG_DFL);  // the run gave the signal back
    }
}

// The time of the first trace line holding `needle`, as it stands in the trace ("1.600").
std::string timeOf(const std::vector<std::string>& trace, const std::string& needle) {
    // A line starts with {"t": which is five characters, so the time runs from index 5 to the
    // first comma: in {"t":1.600,"ev"... the comma is at 10 and substr(5, 5) gives "1.600".
    for (const auto& line : trace)
        if (line.find(needle) != std::string::npos) return line.substr(5, line.find(',') - 5);
    // Not a time, so the comparison fails and its message names the text that was not found.
    return "missing " + needle;
}

TEST(HeadlessDriver, EventsCarryTheTimeTheyHappenedAtSoDelaysReadExactly) {
    // Scene changes and taps happen at their frame's start, timers at its end: the intro's 0.05 s
    // and 5 s, the tap's click, and the letter spoken 1.6 s after the question all read exactly.
    std::vector<std::string> lettersOnly = {"--set", "setup_7=true"};
    // Only activity 1 is left on, so the first question has to come from it. With setup_7 already
    // stored the run counts as a later launch and writes no defaults over these values.
    for (int n = 1; n <= kActivities; ++n)
        lettersOnly.insert(lettersOnly.end(),
                           {"--set", "options_" + std::to_string(n) + (n == 1 ? "=true" : "=false")});
    const HeadlessRun run = headless(lettersOnly, "wait 6\ntap 398 320\nwait 2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(timeOf(run.trace, R"("name":"PreIntro")"), "0.000");
    EXPECT_EQ(timeOf(run.trace, R"("name":"Intro")"), "0.050");
    EXPECT_EQ(timeOf(run.trace, R"("name":"MainMenu")"), "5.050");
    EXPECT_EQ(timeOf(run.trace, R"("name":"click.mp3")"), "6.017");  // the finger lifts a frame after 6 s
    // One frame after the click: 362 / 60 = 6.033. The letter follows 1.6 s, or 96 frames, later:
    // 458 / 60 = 7.633.
    EXPECT_EQ(timeOf(run.trace, R"("name":"qgame1.mp3")"), "6.033");
    EXPECT_EQ(timeOf(run.trace, R"("name":"l)"), "7.633");
}

TEST(HeadlessDriver, ScreenshotWritesAPngWithoutADisplay) {
    const std::string dir = makeTempDir();
    const HeadlessRun run = headless({"--window", "320x200"}, "wait 0.2\nscreenshot " + dir + "/shot.png\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto png = engine::readFile(dir + "/shot.png");
    ASSERT_TRUE(png.has_value());
    // The eight bytes that open every PNG file.
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(HeadlessDriver, AScreenshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
    const HeadlessRun run = headless({}, "wait 0.1\nscreenshot /nonexistent-folder/shot.png\nwait 0.1\n");
    // Output that cannot be written gives 1, unlike a script that cannot be read, which gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("cannot write the screenshot /nonexistent-folder/shot.png"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.trace.back(), R"({"t":0.200,"ev":"exit"})");  // the script still ran to its end
}

// A full disk must not pass for a whole trace: every write and the close are checked.
TEST(HeadlessDriver, ATraceThatCannotBeWrittenEndsTheRunWithStatusOne) {
    // Calls the driver directly, since the trace has to go to a path of the test's choosing.
    // /dev/full is a Linux device that takes no data: writing to it fails as on a full disk.
    desktop::Options options;
    std::string error;
    ASSERT_TRUE(desktop::parseOptions({"--headless", "--trace", "/dev/full"}, options, error)) << error;
    std::ostringstream errors;
    EXPECT_EQ(desktop::runHeadless(options, errors), 1);
    EXPECT_NE(errors.str().find("writing the trace /dev/full failed"), std::string::npos) << errors.str();
}

TEST(HeadlessDriver, BadScriptLineStopsWithItsNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\n\n# fine so far\njump 3 4\n", "script line 4: unknown command \"jump\""},
        {"wait\n", "script line 1: "},
        {"wait soon\n", "script line 1: "},
        {"wait -1\n", "script line 1: "},
        {"tap 10\n", "script line 1: "},
        {"wait 1\ntap 10 ten\n", "script line 2: "},
        {"screenshot\n", "script line 1: "},
        {"dump now\n", "script line 1: "},
        // Numbers are plain decimals: no sign '+', no hexadecimal, nothing beyond a float.
        {"tap +10 20\n", "script line 1: "},
        {"tap 0x1p3 20\n", "script line 1: "},
        {"wait nan\n", "script line 1: "},
        {"tap 1e39 20\n", "script line 1: "},
        {"tap 10 20x\n", "script line 1: "},
        // A window of 1 to 16384 pixels a side, written as --window is.
        {"window 720\n", "script line 1: window wants WIDTHxHEIGHT"},
        {"window 0x720\n", "script line 1: window wants WIDTHxHEIGHT"},
        {"window 20000x720\n", "script line 1: window wants WIDTHxHEIGHT"},
        {"window 720 1280\n", "script line 1: expected \"window WIDTHxHEIGHT\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const HeadlessRun run = headless({}, c.script);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 looks only at the start, so the error must begin with the message.
        EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << "one line";
    }
}

TEST(HeadlessDriver, SetValuesAreTypedAndStoredAsIfFromAnEarlierRun) {
    struct Case {
        const char* text;
        engine::Store::Value value;
    };
    // Only the exact words true and false become booleans, and only whole numbers that fit become
    // integers. 99999999999 is beyond a 32-bit int, whose largest value is 2147483647, so it stays
    // text, as do "4.5", "True" and "12abc".
    const Case cases[] = {{"true", true},
                          {"false", false},
                          {"42", 42},
                          {"-7", -7},
                          {"0", 0},
                          {"4.5", "4.5"},
                          {"", ""},
                          {"True", "True"},
                          {"ge", "ge"},
                          {"12abc", "12abc"},
                          {"99999999999", "99999999999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(desktop::settingValue(c.text), c.value);
    }

    const std::string store = makeTempDir();
    // A --set is split at its first "=", so the value of nick keeps the second one:
    // "Ada=Lovelace".
    const HeadlessRun run = headless({"--store", store, "--set", "setup_7=true", "--set", "options_2=true",
                                      "--set", "whichCrayon=3", "--set", "nick=Ada=Lovelace"},
                                     "quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // setup_7 was there already: a second launch, no defaults written, and the --set values
    // themselves are not in the trace.
    EXPECT_FALSE(run.has(R"("key":"setup_7")"));
    EXPECT_FALSE(run.has(R"("key":"whichCrayon")"));

    // Opens the run's settings file afresh, so the checks see what reached the disk and not what
    // the run held in memory.
    engine::Store saved(desktop::storeFile(store));
    EXPECT_EQ(saved.values().at("setup_7"), engine::Store::Value(true));
    EXPECT_EQ(saved.values().at("options_2"), engine::Store::Value(true));
    EXPECT_EQ(saved.values().at("whichCrayon"), engine::Store::Value(3));
    EXPECT_EQ(saved.values().at("nick"), engine::Store::Value("Ada=Lovelace"));
    // options_1 was not given on the command line; finding it here would mean the defaults had
    // been written after all.
    EXPECT_FALSE(saved.has(keys::options(1)));
}

TEST(HeadlessOptions, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> bad =
        {
            {"--window", "1280"},
            {"--window", "0x720"},
            {"--window", "wide"},
            {"--seed", "-1"},
            {"--seed"},
            {"--set", "=1"},
            {"--set", "noequals"},
            {"--bogus"},
            {"--script", "x.txt"},  // script without --headless
            {"--store", ""},
        };
    for (const auto& args : bad) {
        // "--seed" and "--bogus" come without a second word, so args[1] is read only when it
        // exists.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        desktop::Options options;
        std::string error;
        EXPECT_FALSE(desktop::parseOptions(args, options, error));
        EXPECT_FALSE(error.empty());
    }
    // A size refused for being too large says how large it may be.
    for (const char* size : {"20000x720", "1280x16385", "0x720"}) {
        desktop::Options options;
        std::string error;
        EXPECT_FALSE(desktop::parseOptions({"--window", size}, options, error));
        EXPECT_NE(error.find("1 to 16384"), std::string::npos) << error;
    }

    desktop::Options options;
    std::string error;
    // A lone "-" is accepted as the value of --trace and --script, not taken for another option,
    // and is kept as it stands.
    ASSERT_TRUE(desktop::parseOptions(
        {"--headless", "--window", "800x480", "--lang", "ar", "--seed", "12", "--assets", "/a", "--store",
         "/s", "--trace", "-", "--script", "-", "--verbose"},
        options, error))
        << error;
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.lang, "ar");
    EXPECT_EQ(options.seed, 12u);
    EXPECT_EQ(options.assetsDir, "/a");
    EXPECT_EQ(options.storeDir, "/s");
    EXPECT_EQ(options.trace, "-");
    EXPECT_EQ(options.script, "-");
    EXPECT_TRUE(options.verbose);
}

}  // namespace

namespace {

// The "frames" line of a trace: frames in which anything changed, and the pixels painted.
std::pair<long long, long long> frameCost(const HeadlessRun& run) {
    for (const auto& line : run.trace) {
        if (line.find(R"("ev":"frames")") == std::string::npos) continue;
        // The parsed tree must stay alive while its items are read, so it is held in a variable
        // until the return.
        const auto json = headlesstest::parseJson(line);
        return {static_cast<long long>(cJSON_GetObjectItem(json.get(), "drawn")->valuedouble),
                static_cast<long long>(cJSON_GetObjectItem(json.get(), "pixels")->valuedouble)};
    }
    // No real count is negative, so the caller can tell a missing line from a run that drew
    // nothing.
    return {-1, -1};
}

// The "frames" line gives only totals for a whole run. Two runs with the same seed and the same
// opening are therefore compared, and the difference between them is what the 20 extra seconds
// cost.
TEST(HeadlessDriver, AQuestionWaitingForATapPaintsOnlyTheBlinks) {
    // Into the first question, then the same with 20 s more of waiting for a tap.
    const std::string toQuestion = "wait 6.5\ntap 409 320\nwait 6\n";
    const HeadlessRun asked = headless({}, toQuestion);
    const HeadlessRun waited = headless({}, toQuestion + "wait 20\n");
    ASSERT_EQ(waited.status, 0) << waited.errors;
    ASSERT_TRUE(waited.has(R"("ev":"scene","name":"GameLayer")"));
    const auto [framesBefore, pixelsBefore] = frameCost(asked);
    const auto [framesAfter, pixelsAfter] = frameCost(waited);
    // Without this, two runs lacking the line would both give -1, and their difference of 0 would
    // look like a real count.
    ASSERT_GE(framesBefore, 0);
    const long long frames = framesAfter - framesBefore, pixels = pixelsAfter - pixelsBefore;
    // The children blink every 2 to 4 s: their eyes shut for one frame and open on the next.
    EXPECT_GE(frames, 2 * 5);
    EXPECT_LE(frames, 2 * 10);
    // An odd number would mean that a frame was drawn for something other than a whole blink.
    EXPECT_EQ(frames % 2, 0);
    // Each of those frames paints the two pairs of eyes and nothing else: well under 1% of the
    // 1280 x 720 window.
    EXPECT_LT(pixels, frames * 1280 * 720 / 100);
}

}  // namespace
