// SDL2 backend: textured triangles through SDL_RenderGeometry, batched by texture and blend mode,
// tint and opacity through vertex colours.
#pragma once

#include <memory>
#include <string>

#include "engine/gfx/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws into the given SDL renderer (a window's, or a software renderer on a surface).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    void beginFrame(Size window) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, Blend blend) override;
    void endFrame() override;
    std::uint64_t framesDrawn() const override { return frames_; }
    // SDL_RenderGeometry calls so far (one per batch).
    std::uint64_t submissions() const { return submissions_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    void flush();
    struct Batch;
    std::unique_ptr<Batch> batch_;
    SDL_Renderer* renderer_;
    std::uint64_t frames_ = 0;
    std::uint64_t submissions_ = 0;
};

// Draws the running scene once through SDL's software renderer into an offscreen surface and
// writes it as PNG. Works without a display. Returns false (and logs) on failure.
bool screenshot(const std::string& path, Size window);

}  // namespace engine
