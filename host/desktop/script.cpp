// Parsing of headless scripts into commands, with the line number of the first mistake.
#include "host/desktop/script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <type_traits>

#include "host/desktop/options.h"

namespace desktop {

namespace {

// Words of a line up to a '#' that starts a word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // Only a leading '#' counts, so a file name like "shot#1.png" stays whole.
        if (word.front() == '#') break;
        out.push_back(word);
    }
    return out;
}

// A finite decimal number, the whole word, as std::from_chars reads one: no leading '+' or space,
// no hexadecimal. strtod does the reading because not every C++ library has from_chars for
// floating point (the browser build's has not).
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    if constexpr (std::is_same_v<T, float>) {
        out = std::strtof(text.c_str(), &end);
    } else {
        out = std::strtod(text.c_str(), &end);
    }
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// The argument count leaves out the command word; shape is the text shown when a line does not
// fit.
struct Syntax {
    Command::Kind kind;
    int arguments;
    const char* shape;
};

const std::map<std::string, Syntax>& syntax() {
    using K = Command::Kind;
    static const std::map<std::string, Syntax> table = {
        {"wait", {K::Wait, 1, "wait SECONDS"}},
        {"down", {K::Down, 2, "down X Y"}},
        {"move", {K::Move, 2, "move X Y"}},
        {"up", {K::Up, 2, "up X Y"}},
        {"tap", {K::Tap, 2, "tap X Y"}},
        {"cancel", {K::Cancel, 0, "cancel"}},
        {"back", {K::Back, 0, "back"}},
        {"background", {K::Background, 0, "background"}},
        {"foreground", {K::Foreground, 0, "foreground"}},
        {"dump", {K::Dump, 0, "dump"}},
        {"screenshot", {K::Screenshot, 1, "screenshot FILE"}},
        {"window", {K::Window, 1, "window WIDTHxHEIGHT"}},
        {"quit", {K::Quit, 0, "quit"}},
    };
    return table;
}

// A word as an error message quotes it: a whole megabyte of a broken line helps nobody.
std::string quoted(const std::string& word) {
    constexpr std::size_t kLongest = 40;
    return "\"" + (word.size() <= kLongest ? word : word.substr(0, kLongest) + "...") + "\"";
}

}  // namespace

bool parseScript(const std::string& text, std::vector<Command>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto w = words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        };
        const auto found = syntax().find(w[0]);
        if (found == syntax().end()) return fail("unknown command " + quoted(w[0]));
        const Syntax& s = found->second;
        if (static_cast<int>(w.size()) - 1 != s.arguments)
            return fail(std::string("expected \"") + s.shape + "\"");

        Command c;
        c.kind = s.kind;
        c.line = number;
        if (s.kind == Command::Kind::Wait) {
            double seconds = 0;
            if (!parseNumber(w[1], seconds) || seconds < 0 || seconds > 1e7)
                return fail("wait wants a number of seconds, not " + quoted(w[1]));
            c.frames = static_cast<int>(std::lround(seconds * 60));
        } else if (s.kind == Command::Kind::Screenshot) {
            c.file = w[1];
        } else if (s.kind == Command::Kind::Window) {
            if (!parseWindowSize(w[1], c.width, c.height))
                return fail("window wants WIDTHxHEIGHT in pixels, each from 1 to " +
                            std::to_string(kMaxWindowSide) + ", not " + quoted(w[1]));
        } else if (s.arguments == 2) {
            if (!parseNumber(w[1], c.x) || !parseNumber(w[2], c.y))
                return fail(std::string("expected \"") + s.shape + "\" with numbers, not " +
                            quoted(w[1] + " " + w[2]));
        }
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace desktop
