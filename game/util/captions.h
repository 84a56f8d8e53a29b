// Captions that must fit where they stand: a width they may not pass, and the face of a picture
// (a button, an icon) whose border their glyphs may not touch.
#pragma once

#include <vector>

#include "engine/gfx/label.h"

// Lowers a label's scale by 0.01 until its width times its scale is at most maxWidth.
void shrinkToWidth(engine::Label& label, float maxWidth);

// Captions of one picture stand where they were put unless their glyphs would reach outside the
// band from low to high (in the picture's units, from its bottom): deep descenders, tall Arabic
// letters, accents or two lines. Then they shrink together about their middle as far as they
// must, and move up or down as little as they must.
void keepOnTheFace(const std::vector<engine::Label*>& captions, float low, float high);

// Shrinks a caption about its position until its glyphs lie inside the circle (a round button's
// face, in the caption's parent's units).
void keepInCircle(engine::Label& caption, engine::Vec2 centre, float radius);

// Two lines of one button: both shrink about their positions until gap units of the button lie
// between the upper one's glyphs and the lower one's.
void keepApart(engine::Label& upper, engine::Label& lower, float gap);
