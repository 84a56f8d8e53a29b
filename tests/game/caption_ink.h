// Captions drawn with the packaged art and fonts, in one language: where their glyphs lie on the
// picture they are written on, found by drawing the frame with and without them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/gfx/renderer.h"
#include "fixture.h"

struct Ink {
    float left, bottom, right, top;  // in the picture's units, origin at its bottom left
};

class CaptionInkTest : public GameTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The packaged assets and text table, a 960 x 540 window, the language of the test's parameter.
    void SetUp() override;
    // The frame shown now.
    engine::Image shot(const std::string& name);
    // Where the frame drawn with the captions differs from the one without them, inside this picture.
    static Ink inkOn(const engine::Node& picture, const engine::Image& with, const engine::Image& without);
};
