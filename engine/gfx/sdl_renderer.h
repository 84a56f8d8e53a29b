// The accelerated backend (OpenGL and the like, through SDL_Renderer): textured triangles through
// SDL_RenderGeometry, batched by texture and blend mode, tint and opacity through vertex colours.
// A frame paints only where it changed, over the last frame's picture: straight into the window
// where it keeps its pixels between frames (SDL's software renderer; a window whose host can show
// rectangles of it), else into a target texture that is then shown whole.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Shows these rectangles of what was painted into the window, leaving the rest of it as it
    // is; the window's pixels stay as painted until the next frame.
    using ShowRects = std::function<void(const std::vector<PixelRect>&)>;
    // Draws through the given SDL renderer (a window's); with `showRects`, straight into the
    // window while it has the game's size.
    explicit SdlRenderer(SDL_Renderer* renderer, ShowRects showRects = nullptr);
    ~SdlRenderer() override;
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    bool holdsPixels() const override { return true; }
    // Each rectangle is a few draws of its own, and a GPU samples in its own precision (shaders
    // may interpolate texture coordinates in 16-bit floats) and maybe offsets when shrinking.
    Painting painting() const override { return {32, 1, 0.5f}; }
    // SDL_RenderGeometry calls so far (one per batch).
    std::uint64_t submissions() const { return submissions_; }
    SDL_Renderer* sdl() const { return renderer_; }

  protected:
    void paint(const Frame& frame, const std::vector<PixelRect>& damage) override;
    std::shared_ptr<Texture> copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels,
                                        std::shared_ptr<const UniformBlocks>& blocks) override;

  private:
    void flush();
    // Paints the calls of `frame` that touch the rectangles into the current target (rows of
    // `height` pixels).
    void paintRects(const Frame& frame, const std::vector<PixelRect>& damage, int height);
    // Whether the frame is painted straight into the window (see above).
    bool straight(int width, int height) const;
    // An empty texture of that size, or null and a log line.
    SDL_Texture* makeHandle(int width, int height);
    struct Batch;
    std::unique_ptr<Batch> batch_;
    SDL_Renderer* renderer_;
    ShowRects showRects_;
    bool software_ = false;     // SDL's software renderer: its target keeps its pixels
    bool wasStraight_ = false;  // the last frame was painted straight into the window
    std::uint64_t submissions_ = 0;
};

}  // namespace engine
