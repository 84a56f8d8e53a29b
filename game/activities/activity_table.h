// The one table of activities by number, 1 to kActivities: the application hands it to the
// activity screen, which asks it for the activity of each question.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace activities {

// The activity layer for n, or null when n has no activity.
std::unique_ptr<engine::Layer> create(int n);
bool has(int n);

}  // namespace activities
