// The crayon symbols: with the parents' switch on, each crayon wears a simple white symbol (a dot,
// a stripe, a triangle, a star) and so does every picture painted with it, every shape the
// colour pattern colours and every line drawn with it, so a child who cannot tell the colours
// apart can follow the symbols.
#pragma once

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"

class GameLayer;

namespace crayonSymbols {

// The parents' switch.
bool shown();
// Adds crayon n's symbol (0 to 3) at `at` in `on`'s own space, at z `z`, when the switch is on;
// the symbol is `size` design units across on screen whatever `on`'s scale.
void add(engine::Node& on, int crayon, engine::Vec2 at, float size, int z = 1);
// The point of a fill's picture farthest from the edge of its paint, in the sprite's own units
// (its middle where its atlas does not say).
engine::Vec2 deepestPaint(const engine::Sprite& fill);
// Shows a painted fill in the colour of the screen's active crayon, with that crayon's symbol on
// the paint (the point farthest from its edge) when the switch is on.
void paint(engine::Sprite& fill, const GameLayer& screen);

}  // namespace crayonSymbols
