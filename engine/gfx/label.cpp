// Labels: the text is broken into lines once at the label's own size, which fixes its content size
// in units; the texture is made at the pixel size the label appears at and made again only when that
// pixel size changes.
#include "engine/gfx/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/gfx/fonts.h"
#include "engine/gfx/quad.h"
#include "engine/gfx/text_layout.h"

namespace engine {

namespace {

// Text passes through two stages: relayout() breaks it into lines and sets the content size at the
// nominal font size, and draw() has rasterise() turn those same lines into a texture for the size
// on screen. Scaling a label therefore never moves its line breaks. New text drops the texture and
// sets the stored pixel size to 0, which forces the next draw to make another. The current
// language is copied into a label when it is created, so changing it later leaves existing labels
// as they are.
std::string& currentLanguage() {
    static std::string code = "en";
    return code;
}

constexpr int kMaxPixels = 1024;

int pixelsFor(float size) {
    // The result is from 1 to 1024: 23.6 gives 24, 0.3 gives 1 and 5000 gives 1024. NaN and
    // infinity give 1, as lround has no defined result for them.
    return std::isfinite(size) ? static_cast<int>(std::lround(std::clamp(size, 1.0f, float(kMaxPixels)))) : 1;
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
    // Comes last because it reads the font, language, size, box and text set above.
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
    texture_.reset();
    rasterPixels_ = 0;
    rasterScale_ = 0;
    lines_.clear();
    Size measured{};
    const int pixels = pixelsFor(size_);
    const auto chain =
        size_ > 0 ? FontLibrary::get().chain(font_, language_, pixels) : std::vector<FontFace*>{};
    if (!chain.empty() && !text_.empty()) {
        // Undoes the rounding to whole pixels: size 8.25 is measured at 8 pixels, so a pixel is
        // 1.03125 units and a box 33 units wide wraps at 32 pixels.
        const float unitsPerPixel = size_ / static_cast<float>(pixels);
        lines_ =
            text::wrap(text::decode(text_), chain, static_cast<int>(std::floor(box_.width / unitsPerPixel)));
        int widest = 0;
        for (const auto& line : lines_) widest = std::max(widest, text::lineWidth(line, chain));
        const int lineH = text::lineHeight(lines_, chain, nullptr);
        measured = Size{widest * unitsPerPixel, lineH * static_cast<float>(lines_.size()) * unitsPerPixel};
    }
    // Without a usable font even a given box collapses to zero size; with a font but empty text
    // the box dimensions still count.
    if (chain.empty()) {
        setContentSize({});
        return;
    }
    setContentSize(
        Size{box_.width > 0 ? box_.width : measured.width, box_.height > 0 ? box_.height : measured.height});
}

void Label::rasterise(int pixels) {
    const auto chain = FontLibrary::get().chain(font_, language_, pixels);
    texture_.reset();
    if (!chain.empty()) {
        Image image = text::render(lines_, chain, align_);
        if (image.width > 0) texture_ = Textures::get().fromImage(image);
    }
    // Stored even when no texture came out, so draw() does not try again each frame at the same
    // size.
    rasterPixels_ = pixels;
    // Uses the rounded pixel size, so texture pixels convert back to units consistently: 48 pixels
    // for size 24 gives 2, and a texture 200 pixels wide covers 100 units.
    rasterScale_ = static_cast<float>(pixels) / size_;
}

Rect Label::inkBox() const {
    const int pixels = pixelsFor(size_);
    const auto chain =
        lines_.empty() ? std::vector<FontFace*>{} : FontLibrary::get().chain(font_, language_, pixels);
    if (chain.empty()) return {};
    const Image image = text::render(lines_, chain, align_);
    // The limits start inside out, so the first inked pixel sets all four; right stays -1 if there
    // is none.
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
    // Image rows run down while units run up: with 40 rows and the last ink in row 35, 4 empty
    // rows lie below it. Both edges are inclusive, hence the + 1 in the sizes.
    return Rect{block.x + left * unit, block.y + (image.height - 1 - bottom) * unit,
                (right - left + 1) * unit, (bottom - top + 1) * unit};
}

// The text block in units; it is placed in the content box by the alignment, at the top of a box
// with a height, else centred.
Rect Label::textBlock(Size size) const {
    const Size content = contentSize();
    // In 200 units of content, a block 80 wide starts at 0, 60 or 120 for left, centre or right. A
    // block larger than the box is not cut; the offset goes negative.
    const float x = align_ == TextAlign::Left    ? 0
                    : align_ == TextAlign::Right ? content.width - size.width
                                                 : (content.width - size.width) / 2;
    const float y = box_.height > 0 ? content.height - size.height : (content.height - size.height) / 2;
    return Rect{x, y, size.width, size.height};
}

void Label::draw(Renderer& renderer, const Transform& toWindow, float opacity) {
    // The negated test also stops NaN, and it keeps rasterise() from dividing by zero.
    if (lines_.empty() || !(size_ > 0)) return;
    const int pixels = pixelsFor(size_ * screenScale(toWindow));
    // Scale changes that round to the same pixel size reuse the texture, and the quad absorbs the
    // small difference.
    if (pixels != rasterPixels_) rasterise(pixels);
    if (!texture_) return;
    const Rect block = textBlock({texture_->width() / rasterScale_, texture_->height() / rasterScale_});
    Vertex v[6];
    quadVertices(v, toWindow, block, 0, 0, 1, 1, tinted(color(), opacity));
    renderer.drawTriangles(texture_.get(), v, 6, Blend::Normal);
}

void Label::describe(Fields& fields) const { fields.add("text", text_); }

}  // namespace engine
