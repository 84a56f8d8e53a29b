// The atlas step: every picture of an atlas's source folders becomes a frame (and its "f-" frame)
// of one packed page, described by a property list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render_cache.h"

namespace pictures {

struct Frame {
    std::string name;  // "abc1.png", "f-abc1.png"
    const Image* image;
};

// Frames of the pictures in name order, each picture followed by its fill frame.
std::vector<Frame> framesOf(const std::vector<Picture>& pictures);

// Writes <outDir>/<atlas>.png and <outDir>/<atlas>.plist. False (after a log line) if the
// frames do not fit one page.
bool writeAtlas(const std::string& atlas, const std::vector<Frame>& frames,
                const std::filesystem::path& outDir);

}  // namespace pictures
