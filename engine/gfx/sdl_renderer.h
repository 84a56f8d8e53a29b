// The accelerated backend (OpenGL and the like, through SDL_Renderer): textured triangles through
// SDL_RenderGeometry, batched by texture and blend mode, tint and opacity through vertex colours.
// The picture is kept in a target texture, so a frame paints only where it changed; the texture
// is then shown whole.
#pragma once

#include <memory>

#include "engine/gfx/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    // Draws through the given SDL renderer (a window's).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    bool holdsPixels() const override { return true; }
    // SDL_RenderGeometry calls so far (one per batch).
    std::uint64_t submissions() const { return submissions_; }
    SDL_Renderer* sdl() const { return renderer_; }

  protected:
    void paint(const Frame& frame, const std::vector<PixelRect>& damage) override;
    std::shared_ptr<Texture> copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels) override;

  private:
    void flush();
    // An empty texture of that size, or null and a log line.
    SDL_Texture* makeHandle(int width, int height);
    struct Batch;
    std::unique_ptr<Batch> batch_;
    SDL_Renderer* renderer_;
    std::uint64_t submissions_ = 0;
};

}  // namespace engine
