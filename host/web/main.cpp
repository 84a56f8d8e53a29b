// kolirama in a browser. The page turns its address (?lang=fr&seed=3&set=KEY=VALUE&trace=1) into
// the desktop program's options (--lang fr --seed 3 --set KEY=VALUE --trace -); the assets are the
// package the page loaded.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "host/desktop/options.h"
#include "host/web/web_game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // trace=1 puts the trace on the console; the desktop's --trace belongs to headless runs.
    const auto trace = std::find(args.begin(), args.end(), "--trace");
    const bool traced = trace != args.end() && trace + 1 != args.end() && trace[1] == "-";
    if (traced) args.erase(trace, trace + 2);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        std::cerr << "kolirama: " << error << "\n";
        return 2;
    }
    options.assetsDir = "/assets";
    return web::startGame(options, traced) ? 0 : 1;
}
