// A block's colour is an index into a small palette of the picture's own (kept only while the
// map is made): past 254 colours a block counts as mixed, which only costs painting.
#include "engine/gfx/uniform_blocks.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/renderer.h"

namespace engine {

namespace {

// Indices 0 and 1 are taken by kMixed and kClear, so palette entries use 2 to 255 and the last of
// the 254 still fits a byte.
constexpr std::size_t kPaletteSize = 256 - 2;

// A texel as one word; every transparent texel is the same (nothing of it is seen).
std::uint32_t texel(const std::uint8_t* p) {
    // Zero can stand for clear because a texel with any alpha has a non-zero byte, so its word is
    // never 0.
    if (p[3] == 0) return 0;
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

}  // namespace

UniformBlocks::Builder::Builder(int width, int height) : blocks_(std::make_shared<UniformBlocks>()) {
    blocks_->width_ = std::max(width, 0);
    blocks_->height_ = std::max(height, 0);
    // Rounds up so a partial block at the edge gets its own entry: a width of 5 gives (5 + 1) / 2
    // = 3 columns, the last one texel wide.
    blocks_->columns_ = (blocks_->width_ + kBlock - 1) / kBlock;
    const int rows = (blocks_->height_ + kBlock - 1) / kBlock;
    blocks_->index_.assign(std::size_t(blocks_->columns_) * std::size_t(rows), kMixed);
    first_.resize(std::size_t(blocks_->columns_));
    mixed_.resize(std::size_t(blocks_->columns_));
}

std::uint8_t UniformBlocks::Builder::indexOf(std::uint32_t colour) {
    if (colour == 0) return kClear;
    const auto it = std::find(palette_.begin(), palette_.end(), colour);
    if (it != palette_.end()) return std::uint8_t(2 + (it - palette_.begin()));
    // A full palette still finds the colours it holds; only new ones become mixed.
    if (palette_.size() == kPaletteSize) return kMixed;
    palette_.push_back(colour);
    return std::uint8_t(2 + palette_.size() - 1);
}

// The row count, first texels and mixed flags persist between calls, so a band may end halfway
// through a block. Rows beyond the picture's height are ignored.
void UniformBlocks::Builder::addRows(const std::uint8_t* rgba, int rows, std::size_t stride) {
    UniformBlocks& b = *blocks_;
    for (int r = 0; r < rows && row_ < b.height_; ++r, ++row_) {
        const std::uint8_t* line = rgba + std::size_t(r) * stride;
        const bool firstRow = row_ % kBlock == 0;
        for (int column = 0; column < b.columns_; ++column) {
            const int x0 = column * kBlock, x1 = std::min(x0 + kBlock, b.width_);
            const std::size_t c = std::size_t(column);
            if (firstRow) {
                first_[c] = texel(line + std::size_t(x0) * 4);
                mixed_[c] = false;
            }
            for (int x = x0; x < x1 && !mixed_[c]; ++x)
                mixed_[c] = texel(line + std::size_t(x) * 4) != first_[c];
        }
        // An odd height ends in a block row one texel high, which must be stored here too.
        const bool lastRow = row_ % kBlock == kBlock - 1 || row_ == b.height_ - 1;
        if (!lastRow) continue;
        std::uint8_t* out = b.index_.data() + std::size_t(row_ / kBlock) * std::size_t(b.columns_);
        for (int column = 0; column < b.columns_; ++column)
            out[column] = mixed_[std::size_t(column)] ? kMixed : indexOf(first_[std::size_t(column)]);
    }
}

std::shared_ptr<const UniformBlocks> UniformBlocks::Builder::finish() {
    if (row_ < blocks_->height_) return nullptr;
    // Hands the map over, so the builder cannot be used afterwards.
    return std::move(blocks_);
}

std::shared_ptr<const UniformBlocks> UniformBlocks::of(const Image& image) {
    Builder builder(image.width, image.height);
    builder.addRows(image.rgba.data(), image.height, std::size_t(image.width) * 4);
    return builder.finish();
}

std::uint8_t UniformBlocks::colourOf(const PixelRect& r) const {
    if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return kMixed;
    // The last texel is inclusive: x = 1 and w = 2 cover texels 1 and 2, hence blocks 0 and 1.
    const int bx0 = r.x / kBlock, bx1 = (r.x + r.w - 1) / kBlock;
    const int by0 = r.y / kBlock, by1 = (r.y + r.h - 1) / kBlock;
    const std::uint8_t first = index_[std::size_t(by0) * std::size_t(columns_) + std::size_t(bx0)];
    // Must come before the comparison below, since two mixed blocks share an index without sharing
    // a colour.
    if (first == kMixed) return kMixed;
    for (int by = by0; by <= by1; ++by) {
        const std::uint8_t* row = index_.data() + std::size_t(by) * std::size_t(columns_);
        for (int bx = bx0; bx <= bx1; ++bx)
            if (row[bx] != first) return kMixed;
    }
    // Indices follow the order in which this picture's colours were met, so they compare only
    // within one map.
    return first;
}

}  // namespace engine
