// The settings' warning "Keep at least one activity on.", in the game's language: yellow words on
// a dark band of their own over the running scene for two seconds, readable over any screen (the
// settings' yellow instruction box included). The window, the browser and a headless run's
// screenshots show it alike.
#pragma once

namespace desktop {

// Shows the warning over the running scene; a warning still shown is replaced.
void showSettingsWarning();

}  // namespace desktop
