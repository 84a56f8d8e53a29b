// kolirama: plays the game in a window, or headless with a script and a trace.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "host/desktop/headless.h"
#include "host/desktop/options.h"
#include "host/desktop/window.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures and their scaled copies come and go in blocks of megabytes as scenes are replaced.
    // With a fixed threshold each such block is mapped on its own and returned to the system when
    // freed; glibc's moving threshold would soon put them in the heap and keep what they leave.
    // Smaller blocks (a pulsing button's copy, every frame) stay in the heap, where they are cheap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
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
    // Without assets there is nothing to play: a blank game helps nobody.
    if (const std::string problem = engine::assetRootProblem(options.assetsDir); !problem.empty()) {
        std::cerr << "kolirama: " << problem << "\n";
        return 2;
    }
    if (options.headless) return desktop::runHeadless(options, std::cerr);
    if (!desktop::haveDisplay()) {
        std::cerr
            << "kolirama: no display to open a window on; run it headless: kolirama --headless --trace -\n";
        return 1;
    }
    return desktop::runWindow(options);
}
