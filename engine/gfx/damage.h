// Where a frame differs from the one before: the drawing calls of both frames are compared in
// order, and every pixel a call covers that has no equal partner in the other frame is painted
// again. A pixel that only calls with partners cover sees the same calls in the same order, so it
// keeps its colour; repainting the rest gives exactly the picture a full redraw would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class UniformBlocks;

// Whole pixels, origin at the window's top-left (rows run down, as on the screen).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;
    bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A call that is one upright rectangle of a picture whose uniform blocks are known: the part of
// the picture it shows and where. Two such calls that differ only in where (a picture that moved
// or pulses) give the same pixels wherever both sample texels of one and the same colour.
struct Placement {
    std::shared_ptr<const UniformBlocks> blocks;
    std::uint64_t look = 0;  // a hash of all but where: texture, blend, colour, texture coordinates
    PixelRect at;            // the whole pixels it covers, rows from the top
    float sx = 0, sy = 0, sw = 0, sh = 0;  // the part of the picture, texels
    bool flipX = false, flipY = false;
};

// One drawing call as far as the comparison needs it: what it draws (texture, blend and vertices,
// hashed) and the pixels it may touch.
struct CallKey {
    std::uint64_t what = 0;
    PixelRect bounds;
    Placement placement;  // blocks null unless the call is such a rectangle
    friend bool operator==(const CallKey& a, const CallKey& b) {
        return a.what == b.what && a.bounds == b.bounds;
    }
};

// How a renderer paints, as far as the comparison needs it: the most rectangles a frame is worth
// painting in, and how many texels beyond the two nearest to where a pixel's centre falls it may
// sample (its arithmetic's rounding and scaling offsets): so many, plus so many per texel a pixel
// spans.
struct Painting {
    std::size_t rects = 2048;
    float slack = 0.1f;
    float slackPerTexel = 0;
};

// Rectangles inside `window` that cover every pixel where `before` and `after` may differ; few
// and not overlapping, so each pixel is painted once. A call without an equal partner is painted
// again where it lies, unless it pairs with one of the other frame that differs only in where it
// lies (in the same place among the calls with partners): then only where the two may differ.
std::vector<PixelRect> damage(const std::vector<CallKey>& before, const std::vector<CallKey>& after,
                              PixelRect window, const Painting& painting = {});

// At most `most` rectangles that cover `painted` (more than it, and overlapping, where it has
// more): a window shows each rectangle in a request of its own, and a frame painted in many small
// pieces is shown in a few.
std::vector<PixelRect> covering(std::vector<PixelRect> painted, std::size_t most);

}  // namespace engine
