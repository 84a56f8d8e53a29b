// The drawing interface nodes talk to, with an SDL2 backend and a null backend for headless runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/gfx/damage.h"
#include "engine/gfx/png.h"
#include "engine/gfx/uniform_blocks.h"

namespace engine {

// Straight (not premultiplied) RGBA pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A texture as the renderer holds it. Its pixels are kept unless the renderer holds a copy of its
// own (a GPU texture) and they can be read again from the packaged file, so a decoded picture
// lives once; a renderer made later (a lost surface on Android, a screenshot) copies them again.
class Texture {
  public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // Texels per unit of the game's space: 2 for a picture of the set drawn at twice the size for
    // dense screens, so a sprite of it is as large as one of the set at its own size.
    float density() const { return density_; }
    // The pixels of a texture made through Textures while they are kept (null for a renderer's
    // own textures): any renderer can draw such a texture by making its own copy on first use.
    const Image* pixels() const { return pixels_.get(); }
    // Unique for the program's life: a frame's call on a new texture never looks like an old one.
    std::uint64_t serial() const { return serial_; }
    // Which of its texels are of one colour, once its pixels were seen (made from pixels, or
    // decoded for a renderer); null before.
    const std::shared_ptr<const UniformBlocks>& blocks() const { return blocks_; }

  protected:
    friend class Renderer;
    static std::uint64_t nextSerial();
    int width_ = 0;
    int height_ = 0;
    float density_ = 1;
    std::uint64_t serial_ = nextSerial();
    std::uint64_t madeBy_ = 0;  // id of the renderer that made it; 0 for a texture with pixels
    mutable std::shared_ptr<const Image> pixels_;
    mutable std::shared_ptr<const UniformBlocks> blocks_;
    // Opens the packaged file again, for a picture whose pixels are not kept (null when they live
    // only in memory, or when reading failed once); null and a log line when it cannot be read.
    mutable std::function<std::unique_ptr<PngReader>()> reload_;
    // Copies made by renderers, by renderer id (a copy of a renderer that is gone is dropped).
    mutable std::vector<std::pair<std::uint64_t, std::shared_ptr<Texture>>> copies_;
};

struct Vertex {
    Vec2 position;       // window pixels, origin bottom-left
    float u = 0, v = 0;  // texture coordinates 0..1, v from the top
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Frames are compared by their vertices' bytes, so a vertex has no padding.
static_assert(sizeof(Vertex) == 5 * sizeof(float));

enum class Blend { Normal, Additive };

// True when six vertices are an upright rectangle of one colour showing an upright part of its
// texture: two triangles sharing a diagonal (v[0] = v[3], v[2] = v[4]), the way nodes hand in
// their pictures, with corners v[0], v[1], v[2], v[5] in turn.
bool uprightRectangle(const Vertex* v);

// Nodes hand the renderer their triangles during a frame; at the frame's end the renderer compares
// them with the last frame's and paints only the pixels where the two differ, so a frame in which
// one small node moved costs about that node. The picture is the one a full redraw gives.
class Renderer {
  public:
    // One drawTriangles call of a frame.
    struct Call {
        const Texture* texture;  // as handed in; valid until the frame ends
        Blend blend;
        int first, count;  // into Frame::vertices
        PixelRect bounds;  // the pixels it may touch
    };
    struct Frame {
        Size window;
        std::vector<Vertex> vertices;
        std::vector<Call> calls;
    };

    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // Starts a frame of a window of this size.
    void beginFrame(Size window);
    // `count` vertices, three per triangle, drawn over what came before; a null texture draws
    // plain colour.
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Blend blend);
    // Paints where this frame differs from the last (everything on the first frame, after a size
    // change or invalidate()) and shows it.
    void endFrame();
    // The next frame paints the whole window (it was uncovered, or its surface was lost).
    virtual void invalidate() { whole_ = true; }
    // Frames in which anything was painted, and the pixels painted in them.
    std::uint64_t framesDrawn() const { return frames_; }
    std::uint64_t pixelsDrawn() const { return pixels_; }

    // How this renderer paints, for the frame comparison (see Painting): by default as exactly as
    // the software renderer, which samples pictures in arithmetic the comparison knows.
    virtual Painting painting() const { return {}; }

    // True when this renderer's textures hold their own copy of the pixels (on the GPU), so the
    // decoded pictures need not be kept while it lives.
    virtual bool holdsPixels() const { return false; }
    // The texture this renderer draws for `texture`: itself if this renderer made it, else this
    // renderer's copy of its pixels, made on first use. Null if it cannot be drawn here.
    const Texture* own(const Texture* texture);

  protected:
    // Paints, over the last frame's picture, the calls of `frame` that touch the rectangles of
    // `damage` (never empty, not overlapping), each clipped to them, and shows the result.
    virtual void paint(const Frame& frame, const std::vector<PixelRect>& damage) = 0;
    // Marks a texture made by createTexture as this renderer's own.
    void adopt(Texture& texture) const { texture.madeBy_ = id_; }
    // This renderer's copy of a cached texture's pixels (a renderer that draws from the pixels
    // themselves shares them instead of copying).
    virtual std::shared_ptr<Texture> copyOf(const std::shared_ptr<const Image>& pixels) {
        return createTexture(*pixels);
    }
    // This renderer's copy of a picture read from its file; null when the file turns out broken.
    // The whole picture is decoded into `pixels`, unless a renderer with its own copy takes it
    // band by band and leaves `pixels` empty, so the picture is never held twice; then it gives
    // the picture's uniform blocks, made from the bands.
    virtual std::shared_ptr<Texture> copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels,
                                                std::shared_ptr<const UniformBlocks>& blocks);

  private:
    std::uint64_t id_;
    Frame frame_;
    std::vector<CallKey> keys_, lastKeys_;
    Size lastWindow_{};
    bool whole_ = true;
    std::uint64_t frames_ = 0;
    std::uint64_t pixels_ = 0;
};

// Paints nothing; counts what a real renderer would paint.
class NullRenderer : public Renderer {
  public:
    std::shared_ptr<Texture> createTexture(const Image& image) override;

  protected:
    void paint(const Frame&, const std::vector<PixelRect>&) override {}
};

// Loads a PNG (see png.h) into straight RGBA; false and a log line on failure. Only PNG is
// decoded, and only after its header, size and chunk lengths were found sane.
bool loadImage(const std::string& path, Image& out);
// The same from the bytes of a file; `path` names it in the log line.
bool decodeImage(const std::string& bytes, const std::string& path, Image& out);
// The size the bytes of a PNG file declare, after the same checks, without decoding them; false
// and a log line on failure.
bool imageSize(const std::string& bytes, const std::string& path, int& width, int& height);
bool savePng(const std::string& path, const Image& image);

}  // namespace engine
