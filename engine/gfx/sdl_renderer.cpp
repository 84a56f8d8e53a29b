// SDL2 backend: vertices are collected while texture and blend stay the same and submitted with
// one SDL_RenderGeometry call; window y (up) is flipped to SDL's y (down) on the way.
#include "engine/gfx/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Shared between a renderer and its textures: a texture that outlives its renderer must not
// touch the SDL renderer any more.
struct Owner {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<class SdlTexture*> live;
};

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<Owner> owner, SDL_Texture* handle, int w, int h)
        : owner_(std::move(owner)), handle_(handle) {
        width_ = w;
        height_ = h;
        owner_->live.insert(this);
    }
    ~SdlTexture() override {
        owner_->live.erase(this);
        if (handle_ && owner_->renderer) SDL_DestroyTexture(handle_);
    }
    SDL_Texture* handle() const { return handle_; }
    void forget() { handle_ = nullptr; }

private:
    std::shared_ptr<Owner> owner_;
    SDL_Texture* handle_;
};

}  // namespace

struct SdlRenderer::Batch {
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::vector<SDL_Vertex> vertices;
    const SdlTexture* texture = nullptr;
    Blend blend = Blend::Normal;
    float width = 0;   // window size of the frame: clipping, and flipping y
    float height = 0;
    bool software = false;  // SDL's own rasteriser, which needs large triangles cut smaller
    std::vector<SDL_Vertex> clipped;
    std::vector<SDL_Vertex> pieces;
};

namespace {

SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    auto lerp8 = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return SDL_Vertex{{lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)},
                      {lerp8(a.color.r, b.color.r), lerp8(a.color.g, b.color.g), lerp8(a.color.b, b.color.b),
                       lerp8(a.color.a, b.color.a)},
                      {lerp(a.tex_coord.x, b.tex_coord.x), lerp(a.tex_coord.y, b.tex_coord.y)}};
}

// Keeps the part of a convex polygon on the inner side of one edge of the window.
template <class Inside, class Cross>
std::vector<SDL_Vertex> clipEdge(const std::vector<SDL_Vertex>& in, Inside inside, Cross cross) {
    std::vector<SDL_Vertex> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(mix(a, b, cross(a, b)));
    }
    return out;
}

// SDL's software renderer maps textures wrongly on triangles that reach far past its target (a
// picture larger than the window comes out torn), so triangles are cut to the window first.
// Position, texture coordinates and colour are all linear across a triangle, so the cut pieces
// look exactly like the visible part of the whole.
void appendClipped(std::vector<SDL_Vertex>& out, const SDL_Vertex* tri, float w, float h) {
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint p = tri[i].position;
        inside = inside && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
    }
    if (inside) {
        out.insert(out.end(), tri, tri + 3);
        return;
    }
    std::vector<SDL_Vertex> poly(tri, tri + 3);
    auto along = [](float a, float b, float edge) { return (edge - a) / (b - a); };
    poly = clipEdge(poly, [](const SDL_Vertex& v) { return v.position.x >= 0; },
                    [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.x, b.position.x, 0); });
    poly = clipEdge(poly, [w](const SDL_Vertex& v) { return v.position.x <= w; },
                    [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.x, b.position.x, w); });
    poly = clipEdge(poly, [](const SDL_Vertex& v) { return v.position.y >= 0; },
                    [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.y, b.position.y, 0); });
    poly = clipEdge(poly, [h](const SDL_Vertex& v) { return v.position.y <= h; },
                    [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.y, b.position.y, h); });
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

// SDL's software rasteriser multiplies a texel coordinate by the triangle's doubled area in
// half-pixel units (8 x the area in pixels) in 32 bits: beyond that it reads wrong texels (a torn
// background) or memory outside the texture. Triangles are cut until area x texel stays at half
// of that bound.
constexpr double kSoftwareAreaTexelLimit = double(1 << 27);
constexpr int kMaxSplitLevel = 8;

// How often every triangle of one picture is cut in four so that each piece is safe for the
// software rasteriser. One level for the whole picture, so the pieces of neighbouring triangles
// meet at the same points and leave no cracks.
int splitLevel(const std::vector<SDL_Vertex>& tris, int texW, int texH) {
    int level = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const SDL_FPoint a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        double area = std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
        double texel = 1;
        for (std::size_t k = i; k < i + 3; ++k)
            texel = std::max({texel, std::abs(double(tris[k].tex_coord.x) * texW),
                              std::abs(double(tris[k].tex_coord.y) * texH)});
        int need = 0;
        while (area * texel > kSoftwareAreaTexelLimit && need < kMaxSplitLevel) {
            area /= 4;
            ++need;
        }
        level = std::max(level, need);
    }
    return level;
}

// The middle of an edge, the same whichever way round the edge is walked.
SDL_Vertex middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto half = [](float x, float y) { return (x + y) * 0.5f; };
    auto half8 = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((int(x) + int(y) + 1) / 2); };
    return SDL_Vertex{{half(a.position.x, b.position.x), half(a.position.y, b.position.y)},
                      {half8(a.color.r, b.color.r), half8(a.color.g, b.color.g), half8(a.color.b, b.color.b),
                       half8(a.color.a, b.color.a)},
                      {half(a.tex_coord.x, b.tex_coord.x), half(a.tex_coord.y, b.tex_coord.y)}};
}

// Appends the triangle cut `level` times into four through the middles of its edges.
void appendSplit(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                 int level) {
    if (level == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
    appendSplit(out, a, ab, ca, level - 1);
    appendSplit(out, ab, b, bc, level - 1);
    appendSplit(out, ca, bc, c, level - 1);
    appendSplit(out, ab, bc, ca, level - 1);
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "software") == 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : batch_(std::make_unique<Batch>()), renderer_(renderer) {
    batch_->owner->renderer = renderer;
    batch_->software = isSoftware(renderer);
    batch_->vertices.reserve(6 * 1024);
}

SdlRenderer::~SdlRenderer() {
    for (SdlTexture* texture : batch_->owner->live) {
        if (texture->handle()) SDL_DestroyTexture(texture->handle());
        texture->forget();
    }
    batch_->owner->renderer = nullptr;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image) {
    SDL_Texture* handle = nullptr;
    if (image.width > 0 && image.height > 0) {
        handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                   image.height);
        if (!handle) {
            warn("cannot create a %dx%d texture: %s", image.width, image.height, SDL_GetError());
        } else {
            SDL_UpdateTexture(handle, nullptr, image.rgba.data(), image.width * 4);
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
        }
    }
    auto texture = std::make_shared<SdlTexture>(batch_->owner, handle, image.width, image.height);
    adopt(*texture);
    return texture;
}

void SdlRenderer::beginFrame(Size window) {
    batch_->vertices.clear();
    batch_->width = window.width;
    batch_->height = window.height;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Blend blend) {
    const auto* own = static_cast<const SdlTexture*>(this->own(texture));
    if (texture && (!own || !own->handle())) return;
    if (own != batch_->texture || blend != batch_->blend) {
        flush();
        batch_->texture = own;
        batch_->blend = blend;
    }
    const float h = batch_->height;
    auto& clipped = batch_->clipped;
    clipped.clear();
    for (int i = 0; i + 2 < count; i += 3) {
        SDL_Vertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[i + k];
            tri[k] = SDL_Vertex{{v.position.x, h - v.position.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
        }
        appendClipped(clipped, tri, batch_->width, h);
    }
    const int level = batch_->software && own ? splitLevel(clipped, own->width(), own->height()) : 0;
    if (level == 0) {
        batch_->vertices.insert(batch_->vertices.end(), clipped.begin(), clipped.end());
        return;
    }
    // One submission per piece: within one call SDL's software path takes two neighbouring
    // triangles for a rectangle when they only look like one, and leaves a corner undrawn.
    auto& pieces = batch_->pieces;
    pieces.clear();
    for (std::size_t i = 0; i + 2 < clipped.size(); i += 3)
        appendSplit(pieces, clipped[i], clipped[i + 1], clipped[i + 2], level);
    flush();
    for (std::size_t i = 0; i + 2 < pieces.size(); i += 3) {
        batch_->vertices.insert(batch_->vertices.end(), pieces.begin() + long(i),
                                pieces.begin() + long(i) + 3);
        flush();
    }
}

void SdlRenderer::flush() {
    auto& vertices = batch_->vertices;
    if (vertices.empty()) return;
    const SDL_BlendMode mode = batch_->blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* handle = batch_->texture ? batch_->texture->handle() : nullptr;
    if (handle)
        SDL_SetTextureBlendMode(handle, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, handle, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    ++submissions_;
    vertices.clear();
}

void SdlRenderer::endFrame() {
    flush();
    batch_->texture = nullptr;
    // A software renderer on a surface has no window to show the frame in.
    if (SDL_RenderGetWindow(renderer_)) SDL_RenderPresent(renderer_);
    ++frames_;
}

bool screenshot(const std::string& path, Size window) {
    const int w = static_cast<int>(std::lround(window.width));
    const int h = static_cast<int>(std::lround(window.height));
    if (w <= 0 || h <= 0) {
        warn("screenshot %s: the window is empty", path.c_str());
        return false;
    }
    // XRGB keeps the target opaque; blending onto an RGBA target would leave alpha below 255.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
        warn("screenshot %s: %s", path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    {
        SdlRenderer renderer(software);
        Director& director = Director::get();
        // The screenshot must not count as the frame the idle loop still owes the window.
        const bool owed = director.needsRedraw();
        director.draw(renderer);
        if (owed) director.markDirty();
    }
    SDL_DestroyRenderer(software);

    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            out[4 * x + 0] = static_cast<std::uint8_t>(p >> 16);
            out[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<std::uint8_t>(p);
            out[4 * x + 3] = 255;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return savePng(path, image);
}

}  // namespace engine
