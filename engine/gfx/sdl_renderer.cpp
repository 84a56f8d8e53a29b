// The accelerated backend: the damaged rectangles of the kept picture (the window's or a target
// texture's) are cleared and painted again under a clip, calls collected while texture and blend
// stay the same and submitted with one SDL_RenderGeometry call; window y (up) is flipped to SDL's
// y (down) on the way.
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
    // Null once the renderer is gone; ~SdlTexture tests it before destroying its handle.
    SDL_Renderer* renderer = nullptr;
    // Plain pointers that own nothing. A texture enters itself on construction and leaves in its
    // destructor, so ~SdlRenderer can walk the set without meeting a dead one.
    std::unordered_set<class SdlTexture*> live;
};

// The handle may be null, after a failed creation or once the renderer has gone. The size stays
// readable either way, and paintRects skips calls whose texture has no handle.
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
    // A plain pointer, set only while paintRects collects vertices and nulled at its end, so
    // nothing here points at a texture freed between frames.
    const SdlTexture* texture = nullptr;
    Blend blend = Blend::Normal;
    SDL_Texture* picture = nullptr;  // the kept picture of the window
    int pictureW = 0, pictureH = 0;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, ShowRects showRects)
    : batch_(std::make_unique<Batch>()), renderer_(renderer), showRects_(std::move(showRects)) {
    batch_->owner->renderer = renderer;
    // Room for 1024 quads of six vertices. flush() clears the vector but keeps its capacity, so
    // later frames seldom allocate.
    batch_->vertices.reserve(6 * 1024);
    SDL_RendererInfo info{};
    // A failed query counts as not software; straight() then depends on showRects_ alone.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
    // Textures may outlive the renderer, so their handles are destroyed here and forgotten, which
    // keeps their own destructors from freeing them twice. The objects stay in the set: erasing
    // them would disturb this loop.
    for (SdlTexture* texture : batch_->owner->live) {
        if (texture->handle()) SDL_DestroyTexture(texture->handle());
        texture->forget();
    }
    if (batch_->picture) SDL_DestroyTexture(batch_->picture);
    batch_->owner->renderer = nullptr;
}

SDL_Texture* SdlRenderer::makeHandle(int width, int height) {
    // An empty picture gives null silently; only a failed creation by SDL is logged.
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* handle =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!handle) {
        warn("cannot create a %dx%d texture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Image& image) {
    SDL_Texture* handle = makeHandle(image.width, image.height);
    // Rows are packed, four bytes a pixel. Without a handle the upload is skipped, yet the caller
    // still gets a texture that knows its size.
    if (handle) SDL_UpdateTexture(handle, nullptr, image.rgba.data(), image.width * 4);
    auto texture = std::make_shared<SdlTexture>(batch_->owner, handle, image.width, image.height);
    adopt(*texture);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::copyOfFile(PngReader& reader, std::shared_ptr<const Image>&,
                                                 std::shared_ptr<const UniformBlocks>& blocks) {
    // A band of rows at a time: an atlas page goes to the GPU without being held decoded.
    constexpr int kBand = 64;
    const int w = reader.width(), h = reader.height();
    auto texture = std::make_shared<SdlTexture>(batch_->owner, makeHandle(w, h), w, h);
    adopt(*texture);
    // Without a handle nothing is read from the file and `blocks` stays as it was passed in.
    if (!texture->handle()) return texture;
    // One buffer serves all bands; only the last may be shorter. A picture 150 rows high is read
    // as 64, 64 and 22 rows.
    std::vector<std::uint8_t> band(static_cast<std::size_t>(w) * kBand * 4);
    UniformBlocks::Builder uniform(w, h);
    for (int y = 0; y < h; y += kBand) {
        const int rows = std::min(kBand, h - y);
        // Returning null releases the half-filled texture, whose destructor frees the handle and
        // takes it off the live set.
        if (!reader.read(rows, band.data(), static_cast<std::size_t>(w) * 4)) return nullptr;
        const SDL_Rect part{0, y, w, rows};
        SDL_UpdateTexture(texture->handle(), &part, band.data(), w * 4);
        uniform.addRows(band.data(), rows, static_cast<std::size_t>(w) * 4);
    }
    blocks = uniform.finish();
    return texture;
}

// The window must have exactly the frame's size, since this path paints pixel for pixel and cannot
// scale. An 800x600 frame in a 1600x1200 output goes through the kept picture instead.
bool SdlRenderer::straight(int width, int height) const {
    if (!software_ && !showRects_) return false;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return outW == width && outH == height;
}

void SdlRenderer::paint(const Frame& frame, const std::vector<PixelRect>& damage) {
    Batch& batch = *batch_;
    const int w = int(std::lround(frame.window.width)), h = int(std::lround(frame.window.height));
    const PixelRect window{0, 0, w, h};
    // True only for a single rectangle equal to the window; several rectangles that together cover
    // it do not count.
    const bool whole = damage.size() == 1 && damage[0] == window;
    if (straight(w, h)) {
        // A window last shown from the kept texture holds something else.
        const bool fresh = !wasStraight_;
        wasStraight_ = true;
        // Besides freeing memory, this makes a later return to the kept picture start with a new
        // one, painted whole, rather than one that missed the frames painted here.
        if (batch.picture) SDL_DestroyTexture(batch.picture);
        batch.picture = nullptr;
        const std::vector<PixelRect> rects = fresh && !whole ? std::vector<PixelRect>{window} : damage;
        paintRects(frame, rects, h);
        // SDL queues draw commands; they must have reached the window's pixels before showRects_
        // shows them.
        SDL_RenderFlush(renderer_);
        if (showRects_)
            showRects_(rects);
        else
            SDL_RenderPresent(renderer_);
        return;
    }
    wasStraight_ = false;
    if (!batch.picture || batch.pictureW != w || batch.pictureH != h) {
        if (batch.picture) SDL_DestroyTexture(batch.picture);
        batch.picture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!batch.picture) {
            warn("cannot keep the window's picture: %s", SDL_GetError());
            return;
        }
        batch.pictureW = w;
        batch.pictureH = h;
        // A new picture holds nothing yet: it is painted whole.
        if (!whole) {
            // Nothing is presented this time. The picture now exists at the right size, so the
            // next paint passes this check and fills it.
            invalidate();
            return;
        }
    }
    SDL_SetRenderTarget(renderer_, batch.picture);
    paintRects(frame, damage, h);
    // Back to the window before its size is asked for: while a target texture is set, SDL reports
    // that texture's size.
    SDL_SetRenderTarget(renderer_, nullptr);
    // Bars beside a picture shown scaled to another shape need clearing; else the copy covers all.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool sameSize = outW == w && outH == h;
    if (!sameSize) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Pixel for pixel, filtering would give the same picture at a higher price.
    SDL_SetTextureScaleMode(batch.picture, sameSize ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The copy replaces what the window held, whatever alpha the picture's pixels ended up with.
    SDL_SetTextureBlendMode(batch.picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, batch.picture, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::paintRects(const Frame& frame, const std::vector<PixelRect>& damage, int height) {
    Batch& batch = *batch_;
    for (const PixelRect& rect : damage) {
        const SDL_Rect clip{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderSetClipRect(renderer_, &clip);
        // Set again for each rectangle, because flush() may have left a blending mode behind, and
        // black must replace the old pixels rather than mix with them.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        for (const Call& call : frame.calls) {
            if (!call.bounds.overlaps(rect)) continue;
            const auto* own = static_cast<const SdlTexture*>(this->own(call.texture));
            if (call.texture && (!own || !own->handle())) continue;
            // Vertices already collected belong to the old texture and blend, so they are
            // submitted before either changes. Calls keep their order, which overlapping pictures
            // rely on.
            if (own != batch.texture || call.blend != batch.blend) {
                flush();
                batch.texture = own;
                batch.blend = call.blend;
            }
            for (int i = call.first; i < call.first + call.count; ++i) {
                const Vertex& v = frame.vertices[std::size_t(i)];
                // Only the position is flipped: in a window 600 high, y 600 becomes row 0 and y 0
                // becomes row 600. Texture coordinates pass through unchanged.
                batch.vertices.push_back(SDL_Vertex{
                    {v.position.x, float(height) - v.position.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
            }
        }
        // Must come before the next rectangle moves the clip, or these vertices would be drawn
        // under the wrong one.
        flush();
    }
    batch.texture = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::flush() {
    auto& vertices = batch_->vertices;
    if (vertices.empty()) return;
    const SDL_BlendMode mode = batch_->blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* handle = batch_->texture ? batch_->texture->handle() : nullptr;
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state for plain geometry.
    if (handle)
        SDL_SetTextureBlendMode(handle, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, handle, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    ++submissions_;
    vertices.clear();
}

}  // namespace engine
