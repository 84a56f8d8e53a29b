// The game in a browser page: one game step per animation frame through emscripten's main loop,
// the real time turned into fixed steps by engine::FrameClock, as the Android host does. Every
// finger is its own touch; the mouse is one more finger; a hidden page is the background; a lost
// WebGL context is made again and the pictures are read again from the package.
#pragma once

#include "host/desktop/options.h"

namespace web {

// Opens the game in the page's canvas at the canvas's size and hands the browser its frame, then
// returns (the page calls the frames). `traced`: the game's trace goes to the console. False, with
// the reason on standard error, when it cannot.
bool startGame(const desktop::Options& options, bool traced);

}  // namespace web
