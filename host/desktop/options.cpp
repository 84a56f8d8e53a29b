// Parsing of the desktop command line and the places settings are kept.
#include "host/desktop/options.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/log.h"
#include "voice_rules/take_rules.h"

namespace desktop {

namespace {

// The whole text has to be a number that fits T. from_chars takes no leading space or plus sign
// and no minus for an unsigned T, and it reports a value too large for T as an error.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it can't use and still reports success, so "12a" is
    // refused only because ptr stands before end.
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

// Splits at the first 'x': "1280x720" has it at 4, giving "1280" and "720". "1280x720x2" fails
// because "720x2" isn't wholly a number. The sides are written as they are read, so w and h mean
// something only when this returns true.
bool parseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxWindowSide && h <= kMaxWindowSide;
}

std::string defaultAssetsDir() {
    // Relative to the program, so an installed game runs from whatever prefix it was put in.
    if (char* base = SDL_GetBasePath()) {
        // The path makes its own copy of base, which is why base can be freed on the next line,
        // before the folder is looked for.
        const auto installed = (std::filesystem::path(base) / KOLIRAMA_INSTALLED_ASSETS).lexically_normal();
        SDL_free(base);
        // With an error code, a folder that can't be examined counts as absent instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return KOLIRAMA_ASSETS_DIR;
}

// Adjacent literals are joined at compile time, so KOLIRAMA_VERSION has to be a string literal.
std::string versionLine() { return "kolirama " KOLIRAMA_VERSION "\n"; }

// Only the exact lower-case words become booleans. "007" is stored as the integer 7, while "True",
// "1.5", the empty text and "3000000000", which is too large for a 32-bit int, stay text.
engine::Store::Value settingValue(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    int n = 0;
    if (parseNumber(text, n)) return n;
    return text;
}

namespace {

// Every option of the command line, in the order --help and the manual page list them.
const std::vector<OptionSpec> kOptions = {
    {"--window", "WxH", "window size in pixels (default 1280x720)", nullptr,
     [](const std::string& v, Options& out) -> std::string {
         if (!parseWindowSize(v, out.width, out.height))
             return "--window wants WIDTHxHEIGHT in pixels, each from 1 to " +
                    std::to_string(kMaxWindowSide) + ", such as 1280x720, not \"" + v + "\"";
         // Tells an explicit 1280x720 from the same default size.
         out.windowGiven = true;
         return {};
     }},
    {"--fullscreen", "", "start full screen (without --window at the screen's size); F11 toggles",
     &Options::fullscreen},
    {"--lang", "CODE",
     "language: en jp fr ge tc sc ko sp ru fa bp ar, or a locale such as de_DE (default: the locale from "
     "LANGUAGE, LC_ALL, LC_MESSAGES, LANG; headless runs ignore these and speak English)",
     nullptr,
     [](const std::string& v, Options& out) -> std::string {
         out.lang = v;
         return {};
     }},
    {"--store", "DIR",
     "keep the settings in DIR (default $XDG_DATA_HOME/kolirama, else ~/.local/share/kolirama; headless "
     "runs keep them in memory)",
     nullptr,
     [](const std::string& v, Options& out) -> std::string {
         // An empty storeDir already means the default place, so an explicit empty value is
         // refused instead of silently choosing it.
         if (v.empty()) return "--store needs a folder";
         out.storeDir = v;
         return {};
     }},
    {"--assets", "DIR|ZIP",
     "the packaged assets, a folder or a .zip archive (default: share/kolirama beside the program, else "
     "the build's assets folder)",
     nullptr,
     [](const std::string& v, Options& out) -> std::string {
         // Taken as it stands; main passes it to assetRootProblem after parsing, so the default
         // folder goes through the same check.
         out.assetsDir = v;
         return {};
     }},
    {"--verbose", "",
     "print the game's diagnostic lines, and what the sound and video libraries print as they start",
     &Options::verbose},
    {"--headless", "", "no window and no sound: virtual clock, scripted input, trace", &Options::headless},
    {"--seed", "N", "seed of the random source (headless default 1)", nullptr,
     [](const std::string& v, Options& out) -> std::string {
         // The seed is unsigned with 64 bits, so "-1" and "1.5" are both refused.
         if (!parseNumber(v, out.seed)) return "--seed wants a whole number, not \"" + v + "\"";
         out.seedGiven = true;
         return {};
     }},
    {"--set", "KEY=VALUE",
     "store a setting before the start, over the first-start defaults (true/false, integer, or text); "
     "may be repeated",
     nullptr,
     [](const std::string& v, Options& out) -> std::string {
         const auto eq = v.find('=');
         // The first '=' ends the key, so "a=b=c" stores "b=c" under "a". An empty value is
         // accepted, an empty key isn't.
         if (eq == std::string::npos || eq == 0) return "--set wants KEY=VALUE, not \"" + v + "\"";
         out.settings.emplace_back(v.substr(0, eq), settingValue(v.substr(eq + 1)));
         return {};
     }},
    {"--script", "FILE|-", "headless: commands to play (- reads standard input)", nullptr,
     [](const std::string& v, Options& out) -> std::string {
         out.script = v;
         return {};
     }},
    {"--trace", "FILE|-", "headless: write the trace as JSON Lines (- writes standard output)", nullptr,
     [](const std::string& v, Options& out) -> std::string {
         out.trace = v;
         return {};
     }},
    {"--microphone", "FILE",
     "headless: the microphone hears this WAV file (mono 16-bit, 44100 Hz), then silence; without it a "
     "headless run has no microphone",
     nullptr,
     [](const std::string& v, Options& out) -> std::string {
         voice_rules::Clip clip;
         std::string error;
         // The file is read while the command line is parsed, so a bad recording ends the program
         // before a session starts.
         if (!voice_rules::readWave(v, clip, error)) return "--microphone: " + error;
         if (clip.rate != voice_rules::kRate)
             return "--microphone wants a WAV file at 44100 Hz, not " + std::to_string(clip.rate) + " Hz";
         // Setting the optional is what gives the run a microphone, even if the clip holds no
         // samples.
         out.microphone = std::move(clip.samples);
         return {};
     }},
    {"--drawn", "",
     "headless: draw every frame that changed into a window, as the game's window would (for benchmarks; "
     "needs a display)",
     &Options::drawn},
    {"--version", "", "print the version", &Options::version},
    {"--help", "", "list the options (also -h)", &Options::help},
};

// Words of `text` in lines of at most `width` characters, each after `indent`; the first line
// goes on after whatever stands before it.
std::string wrapped(const std::string& text, std::size_t width, const std::string& indent) {
    std::string out;
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the space before the word: at width 80 with 75 characters used, a word of 4
        // still fits and one of 5 wraps. A word longer than the width is put on a line of its own
        // and never split.
        if (line > 0 && line + 1 + word.size() > width) {
            out += "\n" + indent;
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        at = end + 1;
    }
    return out;
}

// Text for troff: a backslash and minus signs escaped.
std::string troff(std::string_view text) {
    // Troff may print a bare '-' as a hyphen, and "\-" keeps option names typeable: "--seed"
    // becomes "\-\-seed".
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

}  // namespace

const std::vector<OptionSpec>& optionTable() { return kOptions; }

// Stops at the first mistake, leaving in `out` what earlier arguments set. When an option is
// repeated the last value wins, except for --set, which collects them all.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i] == "-h" ? "--help" : args[i];
        // Names must match exactly and values are separate arguments, so "--lang=fr" is an unknown
        // option.
        const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                         [&](const OptionSpec& o) { return o.name == arg; });
        if (option == kOptions.end()) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (option->flag) {
            // A switch has a member pointer and takes no value; the specs without one must have
            // `take`, which is called below unchecked.
            out.*option->flag = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--lang --headless" sets the
        // language to "--headless" and leaves headless off.
        error = option->take(args[++i], out);
        if (!error.empty()) return false;
    }
    // Checked after the loop so that --headless may come after the options that depend on it.
    if (!out.headless && (!out.script.empty() || !out.trace.empty() || out.drawn)) {
        error = "--script, --trace and --drawn belong to headless runs: add --headless";
        return false;
    }
    return true;
}

std::string usage() {
    constexpr std::size_t kColumn = 20;
    constexpr std::size_t kWidth = 100;
    std::string out = "usage: kolirama [options]\n";
    for (const OptionSpec& o : kOptions) {
        std::string left = "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        // Pads the left part to column 20, with at least one space before the help: "  --window
        // WxH" has 14 characters and gets 6 spaces. Longer names would push their first help line
        // to the right.
        left.resize(std::max(left.size() + 1, kColumn), ' ');
        out += left + wrapped(std::string(o.help), kWidth - kColumn, std::string(kColumn, ' ')) + "\n";
    }
    return out;
}

std::string manPageOptions() {
    std::string out;
    for (const OptionSpec& o : kOptions) {
        out += ".TP\n";
        if (o.value.empty()) {
            out += ".B " + troff(o.name) + "\n";
        } else {
            // .BI sets its arguments in bold and italic by turns and joins them without a space,
            // so the space before the value is kept inside the quotes.
            out += ".BI " + troff(o.name) + " \" " + troff(o.value) + "\"\n";
        }
        std::string text = troff(o.help);
        // Help texts must not be empty and should end without a full stop, since one is added
        // here. The cast matters because toupper is undefined for negative char values.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        out += text + ".\n";
    }
    return out;
}

}  // namespace desktop
