// The headless script: one command a line, '#' starts a comment, blank lines are ignored.
// Points are design units (1024 x 640, origin bottom-left).
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct Command {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Back,
        Background,
        Foreground,
        Dump,
        Screenshot,
        Window,
        Quit
    };
    Kind kind = Kind::Quit;
    int frames = 0;             // wait: round(seconds x 60)
    float x = 0, y = 0;         // down, move, up, tap
    std::string file;           // screenshot
    int width = 0, height = 0;  // window: the new size in pixels
    int line = 0;
};

// Parses the whole script. On the first bad line: false and "script line N: ..." in error.
bool parseScript(const std::string& text, std::vector<Command>& out, std::string& error);

}  // namespace desktop
