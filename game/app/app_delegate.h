// The entry points a host calls: the library is loaded, the renderer is ready with the surface
// size, the launch has finished, the application left or re-entered the foreground.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/store.h"

namespace app {

// Settings a host was told to keep for this launch (a desktop's --set): they hold over the
// first-start defaults.
using KeptSettings = std::vector<std::pair<std::string, engine::Store::Value>>;

// Keeps nothing on the desktop; on Android the JNI layer keeps the VM for the host bridge.
// Returns the native interface version (1.4 as 0x00010004).
int libraryLoaded();
// First call: sizes the window and runs the launch; later calls (surface re-created): reloads
// textures, the game's state is untouched but laid out again for a surface of another size.
void rendererInitialised(int width, int height, const KeptSettings& kept = {});
// The window has a new size in pixels (a page resized, a device turned): what is shown is laid
// out again for it. Ignored when the size is the same or empty.
void windowResized(int width, int height);
bool applicationDidFinishLaunching(const KeptSettings& kept = {});
// What a first start stores (the launch writes it when the store has no "setup_7"): the mark
// itself, the activities switched on (1, 4, 7, 9, 10, 13, 15 and 18), the music and the nudge.
void writeFirstStartDefaults(engine::Store& store);
void applicationDidEnterBackground();
void applicationWillEnterForeground();

}  // namespace app
