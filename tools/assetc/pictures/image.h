// Straight (not premultiplied) RGBA pictures in memory and their PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pictures {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Compression 1 is for the build cache (fast), 9 for packaged files (small).
bool writePng(const std::filesystem::path& path, const Image& image, int compression = 9);

// A packaged picture: its colours reduced to a palette of at most 256 where the picture keeps its
// look, which flat cartoon art does (a third of the bytes); one that would not is written as drawn.
bool writePackagedPng(const std::filesystem::path& path, const Image& image);
std::optional<Image> readPng(const std::filesystem::path& path);

// The smallest rectangle holding every pixel that is not fully transparent;
// a fully transparent picture keeps a single pixel at its top-left corner.
Rect opaqueBounds(const Image& image);
Image crop(const Image& image, Rect r);
void blit(Image& page, const Image& piece, int x, int y);

}  // namespace pictures
