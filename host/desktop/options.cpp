// Parsing of the desktop command line and the places settings are kept.
#include "host/desktop/options.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/log.h"

namespace desktop {

namespace {

// Succeeds only when the whole text is one number: from_chars skips no spaces and takes no leading
// plus, so "12px", " 5" and "+5" fail, as does a value too large for T. "12px" still writes 12 to
// out, so out counts only after true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Applies to each side separately; the error text in parseOptions prints the same constant.
constexpr int kMaxWindowSide = 16384;

// Splits at the first 'x', so "1280x720x2" fails because "720x2" is no number. The sides are
// written before the range check, so a refused size such as "0x720" still changes w and h.
bool parseWindow(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxWindowSide && h <= kMaxWindowSide;
}

}  // namespace

// Also runs for every Options object made, as the initial value of assetsDir, so it comes before
// any argument is read.
std::string defaultAssetsDir() {
    // Relative to the program, so an installed game runs from whatever prefix it was put in.
    if (char* base = SDL_GetBasePath()) {
        // lexically_normal folds ".." parts by text alone, without asking the disk. The path holds
        // its own copy, so base can be freed right after.
        const auto installed = (std::filesystem::path(base) / KOLIRAMA_INSTALLED_ASSETS).lexically_normal();
        SDL_free(base);
        std::error_code ec;
        // With an error_code a folder that is missing or cannot be examined gives false instead of
        // an exception, and the build's own folder is used.
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return KOLIRAMA_ASSETS_DIR;
}

std::string versionLine() { return "kolirama " KOLIRAMA_VERSION "\n"; }

// The order decides the type: "1" becomes the integer 1, not true, and "007" becomes 7. "True",
// "1.5", an empty text and an integer too large for int, such as 3000000000, stay text.
engine::Store::Value settingValue(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    int n = 0;
    if (parseNumber(text, n)) return n;
    return text;
}

// Reads the words once from left to right: a repeated option overrides the earlier one, while each
// --set adds an entry. An error stops at once and leaves out partly filled. --help does not end
// the reading, so a bad word after it still fails.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's argument, or an error when it is the last word.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Moves the loop past the value as well. The word is taken as it stands, even with a
            // leading dash, which lets "--trace -" work; arg still refers to the option itself.
            v = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            if (!parseWindow(v, out.width, out.height)) {
                error = "--window wants WIDTHxHEIGHT in pixels, each from 1 to " +
                        std::to_string(kMaxWindowSide) + ", such as 1280x720, not \"" + v + "\"";
                return false;
            }
            out.windowGiven = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            out.lang = v;
        } else if (arg == "--store") {
            if (!value(v)) return false;
            // An empty storeDir stands for the default folder, so an empty value is refused rather
            // than taken for that.
            if (v.empty()) {
                error = "--store needs a folder";
                return false;
            }
            out.storeDir = v;
        } else if (arg == "--assets") {
            if (!value(v)) return false;
            out.assetsDir = v;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // The seed is unsigned 64-bit, so "-1" fails like any other text that is no number.
            if (!parseNumber(v, out.seed)) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
            out.seedGiven = true;
        } else if (arg == "--set") {
            if (!value(v)) return false;
            const auto eq = v.find('=');
            // The key must not be empty, but the value may be: "name=" stores an empty text. Only
            // the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
            if (eq == std::string::npos || eq == 0) {
                error = "--set wants KEY=VALUE, not \"" + v + "\"";
                return false;
            }
            out.settings.emplace_back(v.substr(0, eq), settingValue(v.substr(eq + 1)));
        } else if (arg == "--script") {
            if (!value(v)) return false;
            out.script = v;
        } else if (arg == "--trace") {
            if (!value(v)) return false;
            out.trace = v;
        } else if (arg == "--drawn") {
            out.drawn = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // Checked after all words are read, so --headless may come after the options that need it.
    if (!out.headless && (!out.script.empty() || !out.trace.empty() || out.drawn)) {
        error = "--script, --trace and --drawn belong to headless runs: add --headless";
        return false;
    }
    return true;
}

std::string usage() {
    return "usage: kolirama [options]\n"
           "  --window WxH      window size in pixels (default 1280x720)\n"
           "  --fullscreen      start full screen (F11 toggles)\n"
           "  --lang CODE       language: en jp fr ge tc sc ko sp ru fa bp ar, or a locale such as de_DE\n"
           "  --store DIR       keep the settings in DIR\n"
           "  --assets DIR|ZIP  the packaged assets, a folder or a .zip archive (default: share/kolirama\n"
           "                    beside the program, else the build's assets folder)\n"
           "  --verbose         print the game's diagnostic lines\n"
           "  --headless        no window and no sound: virtual clock, scripted input, trace\n"
           "  --seed N          seed of the random source (headless default 1)\n"
           "  --set KEY=VALUE   store a setting before the start (true/false, integer, or text)\n"
           "  --script FILE|-   headless: commands to play (- reads standard input)\n"
           "  --trace FILE|-    headless: write the trace as JSON Lines (- writes standard output)\n"
           "  --drawn           headless: draw every frame that changed into a window, as the game's\n"
           "                    window would (for benchmarks; needs a display)\n"
           "  --version         print the version\n";
}

std::string defaultStoreDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored; otherwise the settings would move with the folder the
    // game is started from.
    if (xdg && *xdg == '/') return std::string(xdg) + "/kolirama";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/kolirama";
    return ".kolirama";
}

std::string storeFile(const std::string& dir) { return dir + "/settings.json"; }

// Creates one level per turn, parents first: "/a/b" gives "/a", then "/a/b". Starting at 1 keeps
// the leading slash from yielding an empty name. An empty dir creates nothing and returns true.
bool makeDirectories(const std::string& dir) {
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        // New folders are open to their owner only. A name that already exists is no error, so
        // later launches pass through the same levels.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            engine::warn("cannot create the folder %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

}  // namespace desktop
