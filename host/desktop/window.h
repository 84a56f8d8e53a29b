// The desktop window: SDL window and event loop that plays the game with the mouse as one finger.
#pragma once

#include <memory>

#include "engine/core/types.h"
#include "host/desktop/options.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {
class Director;
class Renderer;
}  // namespace engine

namespace desktop {

// How long the window loop may sleep when it has nothing to draw now, given the real time already
// counted towards the next step: until the next frame while something moves or waits to be drawn,
// until the next timer while the game waits for a tap, and until the next event (-1) while nothing
// is due or the game is in the background.
engine::Micros sleepTime(engine::Director& director, engine::Micros pending);

// True when SDL has a display to open a window on (X11, Wayland, or a video driver asked for).
bool haveDisplay();

// The game's window, shown: made ready for OpenGL unless the software renderer is asked for, so
// that SDL need not make it again when the accelerated renderer starts. `flags` adds to SDL's
// window flags (full screen). Null on failure, with the reason in SDL_GetError().
SDL_Window* openGameWindow(int width, int height, unsigned flags = 0);

// The renderer a window of the game's size is drawn with: SDL's accelerated one (with vsync where
// it has it) where there is one, else the software backend on the window's surface. `sdl` is the
// SDL renderer to destroy after it (null for the software backend); null on failure.
std::unique_ptr<engine::Renderer> windowRenderer(SDL_Window* window, int width, int height, bool& vsync,
                                                 SDL_Renderer*& sdl);

// Opens the window, plays until it is closed (or the game ends) and returns the exit status.
int runWindow(const Options& options);

}  // namespace desktop
