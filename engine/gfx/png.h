// Reads a PNG picture row by row into straight RGBA, so a picture can be decoded straight into the
// memory that keeps it, or handed to a GPU in bands without ever being held whole. A picture of
// palette indices (nearly all of the game's) can also be kept as them, a byte a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Image;

// A picture of at most 256 colours, each pixel the index of its colour: a quarter of the memory
// of the same picture in RGBA.
struct PalettedImage {
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> colours{};  // straight R, G, B, A bytes of each index, in memory order
    std::vector<std::uint8_t> indices;         // rows from the top
};

class PngReader {
  public:
    // Checks the bytes (only a PNG of sane size whose chunks lie inside the file is decoded) and
    // reads the header; false and a log line naming `path` on failure.
    bool open(std::string bytes, const std::string& path);
    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The next `rows` rows (width x 4 bytes each, `stride` bytes apart) into `out`; false and a
    // log line when the picture is broken.
    bool read(int rows, std::uint8_t* out, std::size_t stride);
    // The whole picture (from a reader that has read nothing yet); false and a log line if broken.
    bool readImage(Image& out);
    // True for a picture of 8-bit palette indices, not interlaced, which readPaletted takes.
    bool paletted() const;
    // The whole picture as its indices (from a reader that has read nothing yet); the same colours
    // as readImage gives. False and a log line if broken.
    bool readPaletted(PalettedImage& out);

  private:
    // Sets the form the pixels come out in, at the first read.
    bool begin(bool indices);
    bool readRows(int rows, std::uint8_t* out, std::size_t stride, std::size_t rowBytes);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
