// A value drawn again until it is a new one: the activities' numbers, shapes and places.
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
