// Random draws several activities share: a value drawn again until it is a new one, and the
// shapes a pattern or a sequence of shapes is made of.
#pragma once

#include <algorithm>
#include <span>

// Draws with `draw` until the value is none of `taken`.
template <class Draw>
int drawNew(std::span<const int> taken, Draw draw) {
    int v = 0;
    do v = draw();
    while (std::find(taken.begin(), taken.end(), v) != taken.end());
    return v;
}

// One of the shapes 3, 5, 6, 7 and 9, drawn as a shape number 1 to 11 and drawn again while it is
// another.
int drawPatternShape();
