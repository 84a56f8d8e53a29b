// The back button of the parents' scenes: in the top left corner of the window, whatever the
// window's shape, alone in its menu.
#pragma once

#include "engine/core/node.h"
#include "game/frame/scale_button.h"

// Adds the button to `inner`, the scene's inner layer (placed by Utilities::placeInnerLayer).
ScaleButton* addBackButton(engine::Node& inner, engine::MenuItem::Callback callback);
