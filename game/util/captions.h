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
