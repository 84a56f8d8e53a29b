// The desktop window: SDL window and event loop that plays the game with the mouse as one finger.
#pragma once

#include "host/desktop/options.h"

namespace desktop {

// True when SDL has a display to open a window on (X11, Wayland, or a video driver asked for).
bool haveDisplay();

// Opens the window, plays until it is closed (or the game ends) and returns the exit status.
int runWindow(const Options& options);

}  // namespace desktop
