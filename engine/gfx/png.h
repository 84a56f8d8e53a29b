// Reads a PNG picture row by row into straight RGBA, so a picture can be decoded straight into the
// memory that keeps it, or handed to a GPU in bands without ever being held whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct Image;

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

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
