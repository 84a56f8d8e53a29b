// Runs, wrapping and rasterising of label text with SDL_ttf. Direction and script are set on each
// face right before it measures or renders a run: the global SDL_ttf settings would leak into every
// face opened later.
#include "engine/gfx/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace engine::text {

namespace {

// Arabic digits, marks and some punctuation lie inside these ranges and also answer true, so
// runs() tests for those before it asks here.
bool isRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

// The zero-width non-joiner and joiner (U+200C, U+200D) count as marks, so they take the direction
// of the character before them.
bool isMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || c == 0x200C || c == 0x200D;
}

// Neither direction of its own: takes the direction of the run it is in.
bool isNeutral(char32_t c) {
    // The c < 0x80 test has to come before isalnum, which is defined only for unsigned char values
    // and EOF.
    return isMark(c) || c == U' ' || c == 0x00A0 || (c < 0x80 && !std::isalnum(static_cast<int>(c))) ||
           (c >= 0x2000 && c <= 0x206F) || c == 0x060C || c == 0x061B || c == 0x061F || c == 0x06D4;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A null face answers false, so runs() can ask about its current face before any run has begun.
bool has(const FontFace* face, char32_t c) {
    return face && face->font && TTF_GlyphIsProvided32(face->font, static_cast<Uint32>(c)) != 0;
}

// Changes state on a face that several runs may share, so it has to be called again for each run;
// whatever the last run set is still in force.
void prepare(const Run& run) {
    TTF_SetFontDirection(run.face->font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // "Zzzz" is the unknown script: the shaper guesses it from the text.
    TTF_SetFontScriptName(run.face->font, run.rtl ? "Arab" : "Zzzz");
}

int runWidth(const Run& run) {
    if (run.utf8.empty()) return 0;
    prepare(run);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.face->font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

void trim(std::u32string& line) {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && line[start] == U' ') ++start;
    line.erase(0, start);
}

}  // namespace

// Malformed input never stops decoding: a byte that cannot begin or complete a character becomes
// U+FFFD and reading resumes at the next byte.
std::u32string decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The leading bits give the number of continuation bytes: 110 means one, 1110 two, 11110
        // three. A stray continuation byte (10xxxxxx) gets -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        // E2 82 at the end asks for index 2 where 1 is the last, so each of the two bytes becomes
        // U+FFFD.
        if (extra < 0 || i + extra > utf8.size() - 1) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
        // bytes. E2 82 AC starts as 2, then becomes 0x82 and finally 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(utf8[i + k]);
            ok = ok && (n >> 6) == 2;
            c = (c << 6) | (n & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only its first byte is skipped, so a good character behind it
        // survives: C3 41 gives U+FFFD and then "A".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string encode(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Works in two passes: first a direction for each character, then a cut wherever face or direction
// changes. The chain must not be empty, since its first face is the last resort. An empty line
// gives no runs.
std::vector<Run> runs(const std::u32string& line, const std::vector<FontFace*>& chain, bool& rtlLine) {
    rtlLine = false;
    for (char32_t c : line)
        if (!isNeutral(c) && !isDigit(c)) {
            rtlLine = isRtl(c);
            break;
        }
    // Directions, after the bidirectional rules in small: a mark follows the letter before it;
    // digits read left to right, and a single separator between digits stays in the number;
    // other neutrals take the direction of their neighbours when both agree (digits count as
    // right-to-left here), else the line's.
    const std::size_t n = line.size();
    std::vector<bool> rtl(n, rtlLine);
    auto strong = [&](std::size_t i) { return isDigit(line[i]) || isRtl(line[i]); };
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = line[i];
        if (isMark(c)) {
            // Relies on the loop going forwards: the entry before this one is already settled.
            rtl[i] = i > 0 ? bool(rtl[i - 1]) : rtlLine;
        } else if (isDigit(c)) {
            rtl[i] = false;
        } else if (!isNeutral(c)) {
            rtl[i] = isRtl(c);
        } else if (i > 0 && i + 1 < n && isDigit(line[i - 1]) && isDigit(line[i + 1]) && c != U' ') {
            rtl[i] = false;
        } else {
            // Looks past the whole stretch of neutrals on both sides; a stretch that reaches an
            // end of the line takes the line's direction for that side.
            std::size_t before = i, after = i + 1;
            while (before > 0 && isNeutral(line[before - 1])) --before;
            while (after < n && isNeutral(line[after])) ++after;
            const bool left = before > 0 ? strong(before - 1) : rtlLine;
            const bool right = after < n ? strong(after) : rtlLine;
            rtl[i] = left == right ? left : rtlLine;
        }
    }
    std::vector<Run> out;
    std::u32string current;
    Run run;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = line[i];
        FontFace* face = nullptr;
        // A neutral stays with the current face even when an earlier face in the chain has it too,
        // so spaces and punctuation do not split a run needlessly.
        if (isNeutral(c) && has(run.face, c)) face = run.face;
        for (std::size_t k = 0; !face && k < chain.size(); ++k)
            if (has(chain[k], c)) face = chain[k];
        // When no face has the character, it joins the current run or the first face, so it is not
        // dropped from the text.
        if (!face) face = run.face ? run.face : chain.front();
        if (!run.face || face != run.face || rtl[i] != run.rtl) {
            if (run.face) {
                run.utf8 = encode(current);
                out.push_back(run);
            }
            current.clear();
            run = Run{face, rtl[i], {}};
        }
        current.push_back(c);
    }
    if (run.face) {
        run.utf8 = encode(current);
        out.push_back(run);
    }
    return out;
}

int lineWidth(const std::u32string& line, const std::vector<FontFace*>& chain) {
    bool rtl = false;
    int width = 0;
    for (const Run& run : runs(line, chain, rtl)) width += runWidth(run);
    return width;
}

// The result has at least one line, because the last paragraph is finished even when empty: "a\n"
// gives "a" and "".
std::vector<std::u32string> wrap(const std::u32string& text, const std::vector<FontFace*>& chain,
                                 int maxWidth) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto finish = [&](std::u32string p) {
        if (maxWidth <= 0) {
            lines.push_back(std::move(p));
            return;
        }
        // Break opportunities: after a space, and before and after a CJK character.
        std::vector<std::u32string> words;
        std::u32string word;
        for (char32_t c : p) {
            // Closes the word before a CJK character, which then stands alone: "ab漢字" splits into
            // "ab", "漢" and "字".
            if (isCjk(c) && !word.empty()) words.push_back(std::exchange(word, {}));
            word.push_back(c);
            if (c == U' ' || isCjk(c)) words.push_back(std::exchange(word, {}));
        }
        if (!word.empty()) words.push_back(word);
        std::u32string line;
        for (const auto& w : words) {
            // The whole candidate is measured again, as run boundaries and shaping depend on
            // neighbours. It is trimmed first, so a space at the break does not count against the
            // width.
            std::u32string candidate = line + w;
            std::u32string trimmed = candidate;
            trim(trimmed);
            // With nothing pending, a word is accepted whatever its width, so one wider than
            // maxWidth overflows instead of being split.
            if (!line.empty() && lineWidth(trimmed, chain) > maxWidth) {
                trim(line);
                lines.push_back(line);
                line = w;
            } else {
                line = std::move(candidate);
            }
        }
        trim(line);
        lines.push_back(line);
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            finish(std::exchange(paragraph, {}));
        } else {
            paragraph.push_back(c);
        }
    }
    finish(paragraph);
    return lines;
}

int lineHeight(const std::vector<std::u32string>& lines, const std::vector<FontFace*>& chain, int* ascent) {
    // Starting with the first face gives text without any runs a height too.
    std::set<FontFace*> used{chain.front()};
    for (const auto& line : lines) {
        bool rtl = false;
        for (const Run& run : runs(line, chain, rtl)) used.insert(run.face);
    }
    int up = 0, down = 0;
    for (FontFace* face : used) {
        up = std::max(up, TTF_FontAscent(face->font));
        // SDL_ttf reports descent as a negative number. Ascents 20 and 18 with descents -5 and -9
        // need 20 + 9 = 29 pixels, more than either face alone.
        down = std::max(down, -TTF_FontDescent(face->font));
    }
    if (ascent) *ascent = up;
    return std::max(TTF_FontLineSkip(chain.front()->font), up + down);
}

Image render(const std::vector<std::u32string>& lines, const std::vector<FontFace*>& chain, TextAlign align) {
    Image image;
    int ascent = 0;
    const int lineH = lineHeight(lines, chain, &ascent);
    std::vector<int> widths;
    for (const auto& line : lines) widths.push_back(lineWidth(line, chain));
    image.width = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    image.height = lineH * static_cast<int>(lines.size());
    if (image.width <= 0 || image.height <= 0) return Image{};
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    // Only alpha is cleared: colour stays white in empty pixels too, and the drawing below writes
    // nothing but alpha.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        bool rtlLine = false;
        std::vector<Run> line = runs(lines[l], chain, rtlLine);
        // Only the order of the runs is reversed; the text inside each one is left to the shaper.
        if (rtlLine) std::reverse(line.begin(), line.end());
        const int slack = image.width - widths[l];
        // With an image 100 wide and a line of 60, slack is 40: the line starts at 0, 20 or 40 for
        // left, centre or right.
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? slack : slack / 2;
        for (const Run& run : line) {
            // Must stay ahead of the rendering call: measuring also sets the face's direction and
            // script for this run.
            const int advance = runWidth(run);
            SDL_Surface* drawn =
                run.utf8.empty() ? nullptr : TTF_RenderUTF8_Blended(run.face->font, run.utf8.c_str(), white);
            SDL_Surface* argb =
                drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (drawn) SDL_FreeSurface(drawn);
            if (argb) {
                // Baselines of all faces meet; overlapping coverage keeps the stronger value.
                const int top = static_cast<int>(l) * lineH + ascent - TTF_FontAscent(run.face->font);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    const int ty = top + y;
                    if (ty < 0 || ty >= image.height) continue;
                    // Rows are stepped by pitch in bytes, as a surface's rows may be padded beyond
                    // their pixels.
                    const auto* row = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
                    for (int px = 0; px < argb->w; ++px) {
                        const int tx = x + px;
                        // Glyphs can reach beyond the measured width, so pixels outside the image
                        // are dropped.
                        if (tx < 0 || tx >= image.width) continue;
                        auto& a = image.rgba[(static_cast<std::size_t>(ty) * image.width + tx) * 4 + 3];
                        a = std::max<std::uint8_t>(a, static_cast<std::uint8_t>(row[px] >> 24));
                    }
                }
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
            }
            // Moves by the measured width, not the surface's, so that the runs add up to the line
            // width used for alignment; a run that failed to render still leaves its gap.
            x += advance;
        }
    }
    return image;
}

}  // namespace engine::text
