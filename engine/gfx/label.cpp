// Labels: the text is broken into lines once at the label's own size, which fixes its content size
// in units; the texture is made at the pixel size the label appears at and made again only when that
// pixel size changes.
#include "engine/gfx/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/fields.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/quad.h"
#include "engine/gfx/text_layout.h"

namespace engine {

namespace {

// Starts as "en" and is reached through the director. Label::create copies it into each label, so
// a change affects labels made afterwards, while existing ones keep the font chain they were laid
// out with.
struct LabelLanguage {
    std::string code = "en";
};

std::string& currentLanguage() { return director().kept<LabelLanguage>().code; }

constexpr int kMaxPixels = 1024;

// Clamps before rounding, so the result is a whole size from 1 to kMaxPixels: 0.3 gives 1 and 5000
// gives 1024. NaN and infinity give 1. It is never 0, which lets rasterPixels_ use 0 for "no
// texture made".
int pixelsFor(float size) {
    return std::isfinite(size) ? static_cast<int>(std::lround(std::clamp(size, 1.0f, float(kMaxPixels)))) : 1;
}

// The glyphs of `glyphs` (white, in their alpha) in `fill`, on an outline `radius` pixels wide in
// `line`: every pixel within the radius of a glyph pixel takes the line's colour, a round brush.
Image outlined(const Image& glyphs, int radius, Color3 fill, Color3 line) {
    Image out;
    // The margin of `radius` on each side keeps the brush inside the image around edge pixels: 10
    // x 12 glyphs with radius 2 make 14 x 16.
    out.width = glyphs.width + 2 * radius;
    out.height = glyphs.height + 2 * radius;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < glyphs.height; ++y) {
        for (int x = 0; x < glyphs.width; ++x) {
            const std::uint8_t a = glyphs.rgba[(static_cast<std::size_t>(y) * glyphs.width + x) * 4 + 3];
            if (a == 0) continue;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The extra `radius` rounds the brush out: at radius 2 the limit is 6, so the
                    // offset (2, 1) with 5 is painted and the corner (2, 2) with 8 is not.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    auto& o =
                        alpha[static_cast<std::size_t>(y + radius + dy) * out.width + (x + radius + dx)];
                    // Where brushes overlap the strongest coverage stays; adding them up would
                    // harden the soft glyph edges and could overflow the byte.
                    o = std::max(o, a);
                }
            }
        }
    }
    out.rgba.resize(alpha.size() * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * out.width + x;
            const int gx = x - radius, gy = y - radius;
            const int g = gx >= 0 && gy >= 0 && gx < glyphs.width && gy < glyphs.height
                              ? glyphs.rgba[(static_cast<std::size_t>(gy) * glyphs.width + gx) * 4 + 3]
                              : 0;
            // The glyph over its line: the colours mixed by the glyph's coverage.
            const auto mix = [g](std::uint8_t top, std::uint8_t under) {
                return static_cast<std::uint8_t>((top * g + under * (255 - g)) / 255);
            };
            out.rgba[i * 4] = mix(fill.r, line.r);
            out.rgba[i * 4 + 1] = mix(fill.g, line.g);
            out.rgba[i * 4 + 2] = mix(fill.b, line.b);
            out.rgba[i * 4 + 3] = std::max(alpha[i], static_cast<std::uint8_t>(g));
        }
    }
    return out;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

void Label::setLanguage(const std::string& code) { currentLanguage() = code; }

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size{}, TextAlign::Center);
}

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size, Size box,
                                     TextAlign align) {
    auto label = std::make_unique<Label>();
    label->font_ = font;
    label->language_ = currentLanguage();
    label->size_ = size;
    label->box_ = box;
    label->align_ = align;
    label->text_ = text;
    // Needs the font, language, size, box and text set above, as it measures with all of them.
    label->relayout();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
    markDirty();
}

void Label::relayout() {
    // The old texture shows the old lines. With rasterPixels_ at 0, which pixelsFor cannot return,
    // the next draw makes a new one.
    texture_.reset();
    rasterPixels_ = 0;
    rasterScale_ = 0;
    lines_.clear();
    Size measured{};
    const int pixels = pixelsFor(size_);
    const auto chain =
        size_ > 0 ? FontLibrary::get().chain(font_, language_, pixels) : std::vector<FontFace*>{};
    if (!chain.empty() && !text_.empty()) {
        // Layout happens in whole font pixels and is scaled back to units. Size 2000 is capped at
        // 1024 pixels, so a pixel is about 1.95 units and a box 100 wide wraps at 51 pixels,
        // rounded down to stay inside it.
        const float unitsPerPixel = size_ / static_cast<float>(pixels);
        lines_ =
            text::wrap(text::decode(text_), chain, static_cast<int>(std::floor(box_.width / unitsPerPixel)));
        int widest = 0;
        for (const auto& line : lines_) widest = std::max(widest, text::lineWidth(line, chain));
        const int lineH = text::lineHeight(lines_, chain, nullptr);
        measured = Size{widest * unitsPerPixel, lineH * static_cast<float>(lines_.size()) * unitsPerPixel};
    }
    // Without a usable face even a label with a box gets an empty content size; empty text with a
    // usable face still keeps its box.
    if (chain.empty()) {
        setContentSize({});
        return;
    }
    setContentSize(
        Size{box_.width > 0 ? box_.width : measured.width, box_.height > 0 ? box_.height : measured.height});
}

void Label::rasterise(int pixels) {
    // The faces are shared and may have been left at another label's size, so the chain is fetched
    // again at `pixels` before rendering. The line breaks stay those of relayout, so wrapping
    // doesn't change with scale.
    const auto chain = FontLibrary::get().chain(font_, language_, pixels);
    texture_.reset();
    if (!chain.empty()) {
        Image image = text::render(lines_, chain, align_);
        // The outline width is in units: 1.5 on a size 20 label drawn at 40 pixels is a radius of
        // 3.
        const int radius = static_cast<int>(std::lround(outlineWidth_ * static_cast<float>(pixels) / size_));
        if (image.width > 0 && radius > 0) image = outlined(image, radius, color(), outlineColour_);
        if (image.width > 0) texture_ = Textures::get().fromImage(image);
    }
    // Recorded even if no texture came out, so draw doesn't try again each frame at the same size.
    rasterPixels_ = pixels;
    rasterColour_ = color();
    rasterScale_ = static_cast<float>(pixels) / size_;
}

Rect Label::inkBox() const {
    const int pixels = pixelsFor(size_);
    const auto chain =
        lines_.empty() ? std::vector<FontFace*>{} : FontLibrary::get().chain(font_, language_, pixels);
    if (chain.empty()) return {};
    const Image image = text::render(lines_, chain, align_);
    // The bounds start inside out; `right` still at -1 after the scan means no pixel had ink.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const float unit = size_ / static_cast<float>(pixels);
    const Rect block = textBlock({image.width * unit, image.height * unit});
    const float o = outlineWidth_;
    // Image rows run down but units run up, so the lowest ink row sets y: row 7 of 10 lies 2
    // pixels above the block's bottom. The bounds are inclusive, hence the + 1 in the extents.
    return Rect{block.x + left * unit - o, block.y + (image.height - 1 - bottom) * unit - o,
                (right - left + 1) * unit + 2 * o, (bottom - top + 1) * unit + 2 * o};
}

// The text block in units; it is placed in the content box by the alignment, at the top of a box
// with a height, else centred.
Rect Label::textBlock(Size size) const {
    const Size content = contentSize();
    // Text wider than the content gives a negative x when centred: 120 in 100 starts at -10 and
    // sticks out equally on both sides.
    const float x = align_ == TextAlign::Left    ? 0
                    : align_ == TextAlign::Right ? content.width - size.width
                                                 : (content.width - size.width) / 2;
    const float y = box_.height > 0 ? content.height - size.height : (content.height - size.height) / 2;
    return Rect{x, y, size.width, size.height};
}

void Label::setOutline(Color3 colour, float width) {
    outlineColour_ = colour;
    outlineWidth_ = std::max(0.0f, width);
    // Only the texture is dropped; lines and content size don't depend on the outline, so no
    // relayout is needed.
    texture_.reset();
    rasterPixels_ = 0;
    markDirty();
}

void Label::draw(Renderer& renderer, const Transform& toWindow, float opacity) {
    if (lines_.empty() || !(size_ > 0)) return;
    const int pixels = pixelsFor(size_ * screenScale(toWindow));
    // A plain texture is tinted while drawing, so a new colour costs nothing; an outlined one has
    // the glyph colour mixed in and must be made again. Scale changes that round to the same pixel
    // size reuse the texture.
    if (pixels != rasterPixels_ || (outlineWidth_ > 0 && color() != rasterColour_)) rasterise(pixels);
    if (!texture_) return;
    // Dividing by rasterScale_, pixels per unit, turns the texture's size back into units;
    // toWindow then applies the on-screen scale.
    const Rect block = textBlock({texture_->width() / rasterScale_, texture_->height() / rasterScale_});
    Vertex v[6];
    // An outlined texture carries its colours.
    quadVertices(v, toWindow, block, 0, 0, 1, 1, tinted(outlineWidth_ > 0 ? Color3{} : color(), opacity));
    renderer.drawTriangles(texture_.get(), v, 6, Blend::Normal);
}

void Label::describe(Fields& fields) const { fields.add("text", text_); }

}  // namespace engine
