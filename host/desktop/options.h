// The command line of the desktop program, for the window and for headless runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/store.h"

namespace desktop {

// The assets installed beside the program (share/kolirama next to its bin/), else the assets this
// build generated.
std::string defaultAssetsDir();
// "kolirama 0.1"
std::string versionLine();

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
    bool help = false;
    bool version = false;
};

// False and a one-line reason on a bad command line.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// "true"/"false" as a boolean, an integer as an integer, anything else as text.
engine::Store::Value settingValue(const std::string& text);
std::string usage();

// The folder of the settings file: --store, else $XDG_DATA_HOME/kolirama, else
// ~/.local/share/kolirama.
std::string defaultStoreDir();
// The settings file inside a store folder.
std::string storeFile(const std::string& dir);
// Creates the folder and its parents; false and a log line on failure.
bool makeDirectories(const std::string& dir);

}  // namespace desktop
