// Sprites from image files and atlas frames. A trimmed frame draws only its trimmed rectangle,
// placed inside the original size by the frame's offset, so outline and fill pictures line up.
#include "engine/gfx/sprite.h"

#include "engine/core/fields.h"
#include "engine/gfx/quad.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::createWithFile(const std::string& imageName) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setImage(imageName);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithFrame(const std::string& frameName) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setFrame(frameName);
    return sprite;
}

void Sprite::setFrame(const std::string& frameName) {
    // The texture is part of the test, so a name that was not found before is looked up again
    // instead of being taken as already shown.
    if (frameName == frameName_ && imageName_.empty() && texture_) return;
    frameName_ = frameName;
    imageName_.clear();
    const std::optional<SpriteFrame> frame = Textures::get().frame(frameName);
    if (!frame) {
        // The name is kept though the frame is unknown; without a texture draw() returns early, so
        // the old rectangles do no harm.
        texture_.reset();
        setContentSize({});
        markDirty();
        return;
    }
    texture_ = frame->texture;
    texRect_ = frame->rect;
    // The offset is measured from the original's top-left; node space has y up.
    const Size drawn{frame->rect.width / frame->density, frame->rect.height / frame->density};
    // Example: original height 100, offset 10 from the top, 120 pixels at density 2. The drawn
    // height is 60 and the bottom edge lies at 100 - 10 - 60 = 30.
    quad_ = Rect{frame->offset.x, frame->originalSize.height - frame->offset.y - drawn.height, drawn.width,
                 drawn.height};
    setContentSize(frame->originalSize);
    markDirty();
}

void Sprite::setImage(const std::string& imageName) {
    if (imageName == imageName_ && frameName_.empty() && texture_) return;
    imageName_ = imageName;
    frameName_.clear();
    texture_ = Textures::get().image(imageName);
    // A missing image gives zero sizes throughout, so the content size becomes empty too.
    const float w = texture_ ? float(texture_->width()) : 0, h = texture_ ? float(texture_->height()) : 0;
    texRect_ = Rect{0, 0, w, h};
    const Size size = texture_ ? Size{w / texture_->density(), h / texture_->density()} : Size{};
    quad_ = Rect{0, 0, size.width, size.height};
    setContentSize(size);
    markDirty();
}

void Sprite::draw(Renderer& renderer, const Transform& toWindow, float opacity) {
    // The size check also guards the divisions below.
    if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
    const float w = float(texture_->width());
    const float h = float(texture_->height());
    Vertex v[6];
    // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give 0.25 to
    // 0.375.
    quadVertices(v, toWindow, quad_, texRect_.x / w, texRect_.y / h, (texRect_.x + texRect_.width) / w,
                 (texRect_.y + texRect_.height) / h, tinted(color(), opacity));
    renderer.drawTriangles(texture_.get(), v, 6, blend_);
}

// Each setter clears the other's name, so at most one is set; a name that failed to load is still
// reported.
void Sprite::describe(Fields& fields) const {
    if (!frameName_.empty())
        fields.add("frame", frameName_);
    else if (!imageName_.empty())
        fields.add("image", imageName_);
}

}  // namespace engine
