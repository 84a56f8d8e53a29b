// The desktop program's command line as a user meets it: every option listed in --help, the manual
// page and the README; settings given on it hold over the first-start defaults; assets that are not
// there are refused before the game starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/store.h"
#include "game/util/settings_keys.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/options.h"

namespace {

using headlesstest::headless;
using headlesstest::makeTempDir;
using Value = engine::Store::Value;

// A troff name: "--window" as "\-\-window".
std::string troffName(std::string_view name) {
    // Both branches must have the same type, so the single character is made a string too.
    std::string out;
    for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(CommandLine, EveryOptionIsInTheHelpTheManualPageAndTheReadme) {
    const std::string help = desktop::usage();
    // A file that cannot be read becomes an empty text, which the checks below report by name.
    const std::string page = engine::readFile(KOLIRAMA_MAN_PAGE).value_or("");
    const std::string readme = engine::readFile(KOLIRAMA_SOURCE_DIR "/README.md").value_or("");
    ASSERT_FALSE(page.empty()) << KOLIRAMA_MAN_PAGE;
    ASSERT_FALSE(readme.empty());
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_FALSE(desktop::optionTable().empty());
    for (const desktop::OptionSpec& o : desktop::optionTable()) {
        const std::string name(o.name);
        SCOPED_TRACE(name);
        // The line break and two spaces tie the name to the start of its own help line, and the
        // space after it keeps a longer option with the same beginning from passing for it.
        EXPECT_NE(help.find("\n  " + name + (o.value.empty() ? " " : " " + std::string(o.value))),
                  std::string::npos);
        // In a manual page .B sets the name in bold and .BI sets a bold name followed by an italic
        // value, so the macro depends on whether the option takes one.
        EXPECT_NE(page.find(std::string(o.value.empty() ? "\n.B " : "\n.BI ") + troffName(name)),
                  std::string::npos);
        // The README lists options in a table, so a row opens with the name in back quotes. The
        // closing quote is left out of the search because a value may follow the name.
        EXPECT_NE(readme.find("\n| `" + name), std::string::npos);
    }
    EXPECT_NE(help.find("\n  --help "), std::string::npos);
    EXPECT_EQ(page.find(".\\\" OPTIONS"), std::string::npos) << "the options were put in its place";
}

TEST(CommandLine, SetHoldsOverTheFirstStartDefaults) {
    // A new folder holds no settings yet, which makes this run a first start.
    const std::string store = makeTempDir();
    const auto run = headless({"--store", store, "--set", "nudge=false", "--set", "options_4=false", "--set",
                               "options_2=true", "--set", "options_sound=false"},
                              "quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    // Opened after the program has ended, so these are the values that reached the disk.
    engine::Store saved(desktop::storeFile(store));
    EXPECT_EQ(saved.values().at(keys::setup), Value(true)) << "it was a first start";
    EXPECT_EQ(saved.values().at(keys::options(1)), Value(true)) << "a default the command line left alone";
    EXPECT_EQ(saved.values().at(keys::nudge), Value(false));
    EXPECT_EQ(saved.values().at(keys::options(4)), Value(false));
    EXPECT_EQ(saved.values().at(keys::options(2)), Value(true));
    EXPECT_EQ(saved.values().at(keys::optionsSound), Value(false));
}

TEST(CommandLine, SetHoldsOverTheFirstStartDefaultsInTheWindowToo) {
    const std::string store = makeTempDir();
    const std::string settings = desktop::storeFile(store);
    // The window on SDL's dummy driver, ended as a desktop ends it (SIGTERM) once the launch has
    // saved its settings.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(KOLIRAMA_PROGRAM) + " --store " + store +
                                " --set nudge=false --set options_4=false >/dev/null 2>&1 & pid=$!; "
                                "for i in $(seq 600); do [ -s " +
                                settings + " ] && break; sleep 0.1; done; kill $pid; wait $pid";
    // The shell looks for a non-empty settings file up to 600 times, 0.1 s apart, so for about a
    // minute. The last wait returns once the game has ended, so nothing writes the file while it
    // is read below. The command's own result is not used: a launch that failed shows as missing
    // settings.
    std::system(command.c_str());

    engine::Store saved(settings);
    ASSERT_TRUE(saved.has(keys::setup)) << "the window never saved its settings";
    EXPECT_EQ(saved.values().at(keys::options(1)), Value(true)) << "a default the command line left alone";
    EXPECT_EQ(saved.values().at(keys::nudge), Value(false));
    EXPECT_EQ(saved.values().at(keys::options(4)), Value(false));
}

// The program's exit status and what it printed, run with `arguments`.
std::pair<int, std::string> program(const std::string& arguments) {
    // Standard error is joined to standard output, so the text holds whatever the program prints
    // on either.
    FILE* out = popen((std::string(KOLIRAMA_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::string text;
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // pclose gives a wait status, not an exit code. A program ended by a signal yields -1, which
    // no exit code can equal.
    const int status = pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(CommandLine, AssetsThatHoldNothingToPlayAreRefusedInOneLineNamingThem) {
    const std::string dir = makeTempDir();
    std::ofstream(dir + "/notes.txt") << "no assets here";
    std::ofstream(dir + "/broken.zip") << "not an archive";
    // A folder of its own, since the first one now holds two files. It passes as a folder and
    // fails for want of a text table.
    const std::string empty = makeTempDir();

    struct Case {
        std::string root;
        const char* says;
    };
    const Case cases[] = {
        {dir + "/missing", "no such folder or archive"},
        {dir + "/notes.txt", "neither a folder nor a .zip archive"},
        {dir + "/broken.zip", "cannot read the assets from"},
        {empty, "no readable kolirama.j"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const std::string problem = engine::assetRootProblem(c.root);
        // Path and reason are looked for separately, which leaves the words between them free.
        EXPECT_NE(problem.find(c.root), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    // An empty answer means the folder can be played from.
    EXPECT_EQ(engine::assetRootProblem(KOLIRAMA_ASSETS_DIR), "");

    // The program says so in one line before anything else, in the window and headless alike.
    for (const char* mode : {"", "--headless "}) {
        const auto [status, text] = program(std::string(mode) + "--assets " + dir + "/missing");
        EXPECT_EQ(status, 2) << text;
        // Comparing the whole output, line end included, also proves that nothing else was
        // printed.
        EXPECT_EQ(text, "kolirama: no assets at " + dir + "/missing: no such folder or archive\n");
    }
}

}  // namespace
