// The shapes a pattern or a sequence of shapes is made of, drawn as several activities share it.
#pragma once

#include "game/util/draw_new.h"

// One of the shapes 3, 5, 6, 7 and 9, drawn as a shape number 1 to 11 and drawn again while it is
// another.
int drawPatternShape();
