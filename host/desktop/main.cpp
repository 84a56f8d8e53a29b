// kolirama: plays the game in a window, or headless with a script and a trace.
#include <iostream>
#include <string>
#include <vector>

#include "host/desktop/headless.h"
#include "host/desktop/options.h"
#include "host/desktop/window.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        std::cerr << "kolirama: " << error << "\n" << desktop::usage();
        return 2;
    }
    if (options.help) {
        std::cout << desktop::usage();
        return 0;
    }
    if (options.version) {
        std::cout << desktop::versionLine();
        return 0;
    }
    if (options.headless) return desktop::runHeadless(options, std::cerr);
    if (!desktop::haveDisplay()) {
        std::cerr
            << "kolirama: no display to open a window on; run it headless: kolirama --headless --trace -\n";
        return 1;
    }
    return desktop::runWindow(options);
}
