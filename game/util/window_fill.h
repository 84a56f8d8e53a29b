// A plain colour under a screen whose picture has the design's shape: on a window of another
// shape the strips beside or above the picture show that colour, not black.
#pragma once

#include "engine/core/node.h"

// Covers the whole window with colour at z-order z of parent, which stands at the window's origin
// at scale parentScale.
void addWindowFill(engine::Node& parent, float parentScale, engine::Color3 colour, int z);
