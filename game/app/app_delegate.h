// The entry points a host calls: the library is loaded, the renderer is ready with the surface
// size, the launch has finished, the application left or re-entered the foreground.
#pragma once

namespace app {

// Keeps nothing on the desktop; on Android the JNI layer keeps the VM for the host bridge.
// Returns the native interface version (1.4 as 0x00010004).
int libraryLoaded();
// First call: sizes the window and runs the launch; later calls (surface re-created): reloads
// textures, the game's state is untouched.
void rendererInitialised(int width, int height);
bool applicationDidFinishLaunching();
void applicationDidEnterBackground();
void applicationWillEnterForeground();

}  // namespace app
