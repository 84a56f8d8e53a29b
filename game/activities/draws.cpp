/*
 * Redrawing, rather than remapping a rejected number, leaves the five remaining shapes practically
 * equally likely.
 */
#include "game/activities/draws.h"

#include "engine/platform/random.h"

int drawPatternShape() {
    int s = 0;
    do s = static_cast<int>(engine::random32() % 11 + 1);
    while (s == 1 || s == 2 || s == 4 || s == 8 || s == 10 || s == 11);
    return s;
}
