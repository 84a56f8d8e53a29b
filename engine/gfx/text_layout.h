// Turning a label's text into lines of runs: each run is drawn by one face of the font chain (the
// first face that has its glyphs) in one direction. Arabic-script runs are shaped right to left;
// digits stay left to right; a line whose first strong letter is Arabic places its runs from the
// right. This is the small part of bidirectional layout the game's texts need.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/fonts.h"
#include "engine/gfx/label.h"
#include "engine/gfx/renderer.h"

namespace engine::text {

std::u32string decode(const std::string& utf8);
std::string encode(const std::u32string& text);

struct Run {
    FontFace* face = nullptr;
    bool rtl = false;
    std::string utf8;
};

// Runs in logical order; `rtlLine` tells whether the line is laid out from the right.
std::vector<Run> runs(const std::u32string& line, const std::vector<FontFace*>& chain, bool& rtlLine);
// Width in pixels of a line at the chain's current size.
int lineWidth(const std::u32string& line, const std::vector<FontFace*>& chain);
// Splits at line breaks and, when maxWidth > 0, wraps at spaces (and between CJK characters) so
// that every line fits maxWidth pixels where it can.
std::vector<std::u32string> wrap(const std::u32string& text, const std::vector<FontFace*>& chain,
                                 int maxWidth);
// Pixel height of one line: room for the tallest face used.
int lineHeight(const std::vector<std::u32string>& lines, const std::vector<FontFace*>& chain, int* ascent);
// White text with coverage in alpha (the label's colour tints it when drawn).
Image render(const std::vector<std::u32string>& lines, const std::vector<FontFace*>& chain, TextAlign align);

}  // namespace engine::text
