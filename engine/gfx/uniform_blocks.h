// Which small blocks of a picture's texels are all of one colour: a picture that only moved or
// grew gives the same pixels wherever it samples such texels both times, so the frame comparison
// need not paint those pixels again. Made once, where the pixels pass (when decoded or made).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/damage.h"

namespace engine {

struct Image;

class UniformBlocks {
  public:
    // Blocks are this many texels a side; one byte each.
    static constexpr int kBlock = 2;
    // What colourOf() says of texels that are not all one colour, and of those all transparent.
    static constexpr std::uint8_t kMixed = 0, kClear = 1;

    // Takes a picture's rows from the top, in bands of any height.
    class Builder {
      public:
        Builder(int width, int height);
        // `rows` rows of straight RGBA, `stride` bytes apart.
        void addRows(const std::uint8_t* rgba, int rows, std::size_t stride);
        // Null unless every row came.
        std::shared_ptr<const UniformBlocks> finish();

      private:
        std::uint8_t indexOf(std::uint32_t colour);
        std::shared_ptr<UniformBlocks> blocks_;
        std::vector<std::uint32_t> first_;  // the first texel of each block of the row of blocks
        std::vector<bool> mixed_;
        std::vector<std::uint32_t> palette_;
        int row_ = 0;
    };

    static std::shared_ptr<const UniformBlocks> of(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    // The colour every texel of `texels` has, kClear when all are transparent whatever their
    // colour, kMixed when they differ, the colour is one of too many or they leave the picture.
    std::uint8_t colourOf(const PixelRect& texels) const;

  private:
    int width_ = 0, height_ = 0;
    int columns_ = 0;                  // blocks per row
    std::vector<std::uint8_t> index_;  // per block, into the builder's palette
};

}  // namespace engine
