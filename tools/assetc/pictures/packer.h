// Places trimmed frames on one atlas page: a shelf packer that tries page widths and keeps
// the smallest page. Frames are never rotated.
#pragma once

#include <optional>
#include <vector>

#include "tools/assetc/pictures/image.h"

namespace pictures {

struct PackedPage {
    int width = 0, height = 0;
    std::vector<Rect> places;  // same order as the sizes given
};

// `sizes` holds only w and h. Every frame keeps `padding` empty pixels to its neighbours so that
// filtering at a frame's edge never picks up another frame. Nothing if the frames do not fit
// on a page of maxSide x maxSide.
std::optional<PackedPage> packShelves(const std::vector<Rect>& sizes, int padding = 2, int maxSide = 4096);

}  // namespace pictures
