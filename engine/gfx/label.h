// Text in a logical font (a chain of font files per language, from fonts/fonts.plist): shaped,
// right-to-left and joined for Arabic and Persian, with glyphs a face lacks taken from the next
// face of the chain. Sizes and widths are in the label's own units (design units in the game).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/textures.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Node {
  public:
    Label();
    // font: logical name such as "RussoOne-Regular.ttf"; size in units.
    static std::unique_ptr<Label> create(const std::string& text, const std::string& font, float size);
    // With a box: the text wraps inside width (0 = no wrapping) and is aligned in it.
    static std::unique_ptr<Label> create(const std::string& text, const std::string& font, float size,
                                         Size box, TextAlign align);
    std::string typeName() const override { return "Label"; }

    // Setting the same text again does nothing.
    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontName() const { return font_; }
    float fontSize() const { return size_; }
    // The part of the content box the glyphs and their outline cover, at the label's own size (no
    // ink: empty).
    Rect inkBox() const;
    // A line of `width` units around every glyph, drawn under it in colour (0: none). The label's
    // own colour then tints the glyphs only.
    void setOutline(Color3 colour, float width);

    // The language whose font chain is used ("en", "jp", "ar", ...); labels pick it up from
    // Label::setLanguage when created.
    static void setLanguage(const std::string& code);

    void draw(Renderer& renderer, const Transform& toWindow, float opacity) override;
    void describe(Fields& fields) const override;

  private:
    void relayout();
    void rasterise(int pixels);
    Rect textBlock(Size size) const;
    std::string text_;
    std::string font_;
    std::string language_;
    float size_ = 0;
    Color3 outlineColour_{};
    float outlineWidth_ = 0;
    Size box_{};
    TextAlign align_ = TextAlign::Center;
    std::vector<std::u32string> lines_;  // broken at the label's own size (scale 1)
    std::shared_ptr<Texture> texture_;
    float rasterScale_ = 0;  // on-screen scale the texture was made for
    int rasterPixels_ = 0;   // font pixel size of the texture
    Color3 rasterColour_{};  // the glyphs' colour in an outlined texture
};

}  // namespace engine
