// Scene transitions. A transition is itself the running scene while it plays.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

// The new scene enters at once and slides down from above the window in `seconds` while the old
// one stays put; the old scene exits at the end; no touches are delivered during the slide.
std::unique_ptr<Scene> slideInFromTop(float seconds, std::unique_ptr<Scene> scene);

}  // namespace engine
