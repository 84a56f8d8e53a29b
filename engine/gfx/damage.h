// Where a frame differs from the one before: the drawing calls of both frames are compared in
// order, and every pixel a call covers that has no equal partner in the other frame is painted
// again. A pixel that only calls with partners cover sees the same calls in the same order, so it
// keeps its colour; repainting the rest gives exactly the picture a full redraw would.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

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

// One drawing call as far as the comparison needs it: what it draws (texture, blend and vertices,
// hashed) and the pixels it may touch.
struct CallKey {
    std::uint64_t what = 0;
    PixelRect bounds;
    friend bool operator==(const CallKey&, const CallKey&) = default;
};

// Rectangles inside `window` that cover every pixel where `before` and `after` may differ; few
// and not overlapping, so each pixel is painted once.
std::vector<PixelRect> damage(const std::vector<CallKey>& before, const std::vector<CallKey>& after,
                              PixelRect window);

}  // namespace engine
