// The software backend: draws into an SDL_Surface (a window's picture, or an offscreen one for
// screenshots), which keeps the last frame, so a frame paints only where it changed. Upright
// pictures (nearly everything) are copied pixel for pixel from a copy scaled once to the size they
// are shown at: exact under any clipping and without seams, however large the picture. Turned
// pictures go through SDL's software rasteriser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/renderer.h"

struct SDL_Surface;

namespace engine {

class SurfaceRenderer : public Renderer {
  public:
    // Draws into `target` (32 bits a pixel, not owned; it must live as long as this renderer or
    // until retargeted).
    explicit SurfaceRenderer(SDL_Surface* target);
    ~SurfaceRenderer() override;
    std::shared_ptr<Texture> createTexture(const Image& image) override;
    SDL_Surface* target() const;

  protected:
    std::shared_ptr<Texture> copyOf(const std::shared_ptr<const Image>& pixels) override;
    // A picture file of palette indices is kept as them, a quarter of its memory in RGBA.
    std::shared_ptr<Texture> copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels,
                                        std::shared_ptr<const UniformBlocks>& blocks) override;
    void paint(const Frame& frame, const std::vector<PixelRect>& damage) override;
    // After painting: the window shows the painted rectangles (an offscreen target does nothing).
    virtual void show(const std::vector<PixelRect>&) {}
    // Draws into another surface (32 bits a pixel, not owned) from now on; null draws nothing.
    void retarget(SDL_Surface* target);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Draws the running scene once into an offscreen surface and writes it as PNG. Works without a
// display. Returns false (and logs) on failure.
bool screenshot(const std::string& path, Size window);

}  // namespace engine
