// Renders a set of SVG sources, reusing earlier renders whose source did not change.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetc/pictures/image.h"

namespace pictures {

struct Source {
    std::string name;  // picture name without ".png", e.g. "abc1"
    std::filesystem::path path;
};

struct Picture {
    std::string name;
    Image picture;
    std::optional<Image> fill;  // the "f-" picture when the drawing has a fill
};

// Sources of several folders by picture name; a name found in an earlier folder wins over a
// later one (hand-drawn pictures over generated ones), with a log line.
std::vector<Source> collectSources(const std::vector<std::filesystem::path>& dirs);

// The render cache key of a source: its bytes and this program's fingerprint.
std::string cacheKey(const std::string& svg);

// Renders every source at `scale` times its size (at most `threads` at once). Broken sources are
// logged and left out.
std::vector<Picture> renderAll(const std::vector<Source>& sources, const std::filesystem::path& cacheDir,
                               int threads, int scale = 1);

// Where the renders at `scale` are kept: cacheDir itself at 1, its subfolder "2x" at 2.
std::filesystem::path cacheFolder(const std::filesystem::path& cacheDir, int scale);

int defaultThreads();

}  // namespace pictures
