// A textured quad: an image file or an atlas frame, tinted by its colour, with anchor (0.5, 0.5).
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/gfx/textures.h"

namespace engine {

class Sprite : public Node {
  public:
    Sprite();
    // From the asset folder "images/". A missing file gives an empty sprite and one log line.
    static std::unique_ptr<Sprite> createWithFile(const std::string& imageName);
    // From the frames of the loaded atlases. An unknown frame gives an empty sprite and a log line.
    static std::unique_ptr<Sprite> createWithFrame(const std::string& frameName);
    std::string typeName() const override { return "Sprite"; }

    // Shows another atlas frame (the children's pictures change this way); content size follows.
    void setFrame(const std::string& frameName);
    void setImage(const std::string& imageName);
    const std::string& frameName() const { return frameName_; }
    const std::string& imageName() const { return imageName_; }
    void setBlend(Blend blend) { blend_ = blend; }

    void draw(Renderer& renderer, const Transform& toWindow, float opacity) override;
    void describe(Fields& fields) const override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect texRect_;  // in the texture, pixels, origin top-left
    Rect quad_;     // the drawn part inside the content rect (trimmed frames), origin bottom-left
    std::string frameName_;
    std::string imageName_;
    Blend blend_ = Blend::Normal;
};

}  // namespace engine
