// The command line of the desktop program, for the window and for headless runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/store.h"

namespace desktop {

// The assets installed beside the program (share/kolirama next to its bin/), else the assets this
// build generated.
std::string defaultAssetsDir();
// "kolirama 0.1"
std::string versionLine();
// A window size as "1280x720" (--window, the script's window): each side from 1 to kMaxWindowSide.
constexpr int kMaxWindowSide = 16384;
bool parseWindowSize(const std::string& text, int& width, int& height);

struct Options {
    int width = 1280;
    int height = 720;
    bool windowGiven = false;  // --window was on the command line (--fullscreen then keeps it)
    bool fullscreen = false;
    std::optional<std::string> lang;             // a game code ("ge") or a locale ("de_AT.UTF-8")
    std::string storeDir;                        // empty: the user's data folder (headless: memory only)
    std::string assetsDir = defaultAssetsDir();  // a folder, or a .zip archive
    bool verbose = false;
    bool headless = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    // --set KEY=VALUE in command-line order, typed: true/false, integer, else text.
    std::vector<std::pair<std::string, engine::Store::Value>> settings;
    std::string script;  // file, "-" for standard input, empty for none
    std::string trace;   // file, "-" for standard output, empty for none
    bool drawn = false;  // headless: every changed frame is drawn into a window (benchmarks)
    std::optional<std::vector<float>> microphone;  // headless: what the microphone hears
    bool help = false;
    bool version = false;
};

// One option of the command line: its name, the word that stands for its value (empty for a
// switch), what it does (its line in --help and its paragraph in the manual page), and either the
// switch it turns on or how its value is taken (empty, or why the value is wrong).
struct OptionSpec {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    bool Options::*flag = nullptr;
    std::string (*take)(const std::string& value, Options& out) = nullptr;
};
// Every option, in the order --help and the manual page list them.
const std::vector<OptionSpec>& optionTable();

// False and a one-line reason on a bad command line.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// "true"/"false" as a boolean, an integer as an integer, anything else as text.
engine::Store::Value settingValue(const std::string& text);
// The --help text and the manual page's list of options (troff), both from the table.
std::string usage();
std::string manPageOptions();

}  // namespace desktop
