// Shelf packing: frames sorted by height fill rows left to right; a new row starts when the
// next frame does not fit. Trying many widths and keeping the least area gives pages that are
// nearly full for the kind of pictures the game has (many similar sizes).
#include "tools/assetc/pictures/packer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace pictures {

namespace {

// Height of the page at this width, filling `places`; 0 when a frame is wider than the page.
int shelfHeight(const std::vector<Rect>& sizes, const std::vector<size_t>& order, int width, int padding,
                std::vector<Rect>& places) {
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const Rect& s = sizes[i];
        if (s.w + 2 * padding > width) {
            return 0;
        }
        if (x + s.w + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        places[i] = {x, y, s.w, s.h};
        x += s.w + padding;
        shelf = std::max(shelf, s.h);
    }
    return y + shelf + padding;
}

}  // namespace

std::optional<PackedPage> packShelves(const std::vector<Rect>& sizes, int padding, int maxSide) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
    });

    std::optional<PackedPage> best;
    long long bestArea = 0;
    std::vector<Rect> places(sizes.size());
    for (int width = 64; width <= maxSide; width += 32) {
        const int height = shelfHeight(sizes, order, width, padding, places);
        if (height == 0 || height > maxSide) {
            continue;
        }
        const long long area = static_cast<long long>(width) * height;
        // Prefer the smaller page; between equal areas the squarer one.
        if (!best || area < bestArea ||
            (area == bestArea && std::abs(width - height) < std::abs(best->width - best->height))) {
            best = PackedPage{width, height, places};
            bestArea = area;
        }
    }
    return best;
}

}  // namespace pictures
