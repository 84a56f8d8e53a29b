// The drawing interface nodes talk to, with an SDL2 backend and a null backend for headless runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

// Straight (not premultiplied) RGBA pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A texture as the renderer holds it. The image is kept so textures can be re-created when the
// drawing surface is lost (Android) and so the software screenshot can draw them.
class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels of a texture made through Textures (null for a renderer's own textures): any
    // renderer can draw such a texture by making its own copy on first use.
    const Image* pixels() const { return pixels_.get(); }

protected:
    friend class Renderer;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t madeBy_ = 0;  // id of the renderer that made it; 0 for a texture with pixels
    std::shared_ptr<const Image> pixels_;
    // Copies made by renderers, by renderer id (a copy of a renderer that is gone is dropped).
    mutable std::vector<std::pair<std::uint64_t, std::shared_ptr<Texture>>> copies_;
};

struct Vertex {
    Vec2 position;       // window pixels, origin bottom-left
    float u = 0, v = 0;  // texture coordinates 0..1, v from the top
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class Blend { Normal, Additive };

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // Starts a frame cleared to black.
    virtual void beginFrame(Size window) = 0;
    // `count` vertices, three per triangle; a null texture draws plain colour. Consecutive
    // triangles with the same texture and blend are batched into one submission.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Blend blend) = 0;
    // Submits what is left and shows the frame.
    virtual void endFrame() = 0;
    // Frames actually drawn (for the idle benchmark and tests).
    virtual std::uint64_t framesDrawn() const = 0;

    // The texture this renderer draws for `texture`: itself if this renderer made it, else this
    // renderer's copy of its pixels, made on first use. Null if it cannot be drawn here.
    const Texture* own(const Texture* texture);

protected:
    // Marks a texture made by createTexture as this renderer's own.
    void adopt(Texture& texture) const { texture.madeBy_ = id_; }

private:
    std::uint64_t id_;
};

// Renders nothing; counts frames.
class NullRenderer : public Renderer {
public:
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    void beginFrame(Size) override {}
    void drawTriangles(const Texture*, const Vertex*, int, Blend) override {}
    void endFrame() override { ++frames_; }
    std::uint64_t framesDrawn() const override { return frames_; }

private:
    std::uint64_t frames_ = 0;
};

// Loads a PNG (through SDL_image) into straight RGBA; false and a log line on failure. Only PNG is
// decoded, and only after its header, size and chunk lengths were found sane.
bool loadImage(const std::string& path, Image& out);
// The same from the bytes of a file; `path` names it in the log line.
bool decodeImage(const std::string& bytes, const std::string& path, Image& out);
bool savePng(const std::string& path, const Image& image);

}  // namespace engine
