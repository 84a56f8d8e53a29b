// The software backend. Each damaged rectangle is cleared and every call that touches it drawn
// again, clipped to it. An upright rectangle of one colour (a sprite, a label, a particle) is a
// pixel-for-pixel copy of its picture scaled to the whole pixels it covers, made in tiles as the
// damaged rectangles need them; tiles are kept while their picture is on screen, the longest
// unused going first beyond a fixed budget, so a frame that changes a little of a large picture
// scales nothing again and the memory they take does not grow with the window. Anything else is
// cut into triangles SDL's software rasteriser draws correctly (it goes wrong on very large ones),
// into a scratch picture of the window's size, without blending. Every pixel reaches the window
// through the game's own blending (blend.h), so a frame is the same picture on every machine.
#include "engine/gfx/surface_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/gfx/blend.h"
#include "engine/gfx/scale.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

class SurfaceTexture : public Texture {
  public:
    explicit SurfaceTexture(std::shared_ptr<const Image> image) : image_(std::move(image)) {
        width_ = image_->width;
        height_ = image_->height;
        if (width_ > 0 && height_ > 0)
            view_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image_->rgba.data()), width_,
                                                       height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    }
    explicit SurfaceTexture(PalettedImage paletted) : paletted_(std::move(paletted)) {
        width_ = paletted_.width;
        height_ = paletted_.height;
    }
    ~SurfaceTexture() override {
        if (view_) SDL_FreeSurface(view_);
    }
    // The pixels: RGBA (with a surface over them) or, for a picture of palette indices, those.
    const Image* image() const { return image_.get(); }
    SDL_Surface* view() const { return view_; }
    const PalettedImage* paletted() const { return image_ ? nullptr : &paletted_; }
    bool drawable() const { return view_ || (!image_ && width_ > 0 && height_ > 0); }

  private:
    std::shared_ptr<const Image> image_;
    SDL_Surface* view_ = nullptr;
    PalettedImage paletted_;
};

// An upright rectangle with one colour, read from the six vertices of two triangles sharing a
// diagonal (the way nodes hand in their pictures).
struct Quad {
    PixelRect dst;         // the whole pixels it covers, rows from the top
    float sx, sy, sw, sh;  // the part of the texture, texels
    bool flipX, flipY;
    Vertex colour;
};

bool uprightQuad(const Vertex* v, float height, int texW, int texH, Quad& q) {
    if (!uprightRectangle(v)) return false;
    const Vertex &c0 = v[0], &c1 = v[1], &c3 = v[5];
    const bool leftFirst = c0.position.x < c1.position.x;
    const float left = leftFirst ? c0.position.x : c1.position.x,
                right = leftFirst ? c1.position.x : c0.position.x;
    const float uLeft = leftFirst ? c0.u : c1.u, uRight = leftFirst ? c1.u : c0.u;
    const bool lowFirst = c0.position.y < c3.position.y;  // window y runs up
    const float low = lowFirst ? c0.position.y : c3.position.y,
                high = lowFirst ? c3.position.y : c0.position.y;
    const float vTop = lowFirst ? c3.v : c0.v, vBottom = lowFirst ? c0.v : c3.v;
    for (float f : {left, right, low, high, uLeft, uRight, vTop, vBottom})
        if (!std::isfinite(f) || std::abs(f) > 1e6f) return false;
    const int x0 = int(std::lround(left)), x1 = int(std::lround(right));
    const int y0 = int(std::lround(height - high)), y1 = int(std::lround(height - low));
    q.dst = {x0, y0, x1 - x0, y1 - y0};
    q.flipX = uLeft > uRight;
    q.flipY = vTop > vBottom;
    q.sx = std::min(uLeft, uRight) * float(texW);
    q.sw = std::abs(uRight - uLeft) * float(texW);
    q.sy = std::min(vTop, vBottom) * float(texH);
    q.sh = std::abs(vBottom - vTop) * float(texH);
    q.colour = c0;
    return true;
}

// `count` pixels of a picture of palette indices from (x, y) on, as RGBA.
void expand(const PalettedImage& image, int x, int y, int count, std::uint8_t* out) {
    const std::uint8_t* indices =
        image.indices.data() + std::size_t(y) * std::size_t(image.width) + std::size_t(x);
    for (int i = 0; i < count; ++i) std::memcpy(out + std::size_t(i) * 4, &image.colours[indices[i]], 4);
}

bool whole(float f) { return std::abs(f - std::round(f)) < 1e-3f; }

// --- triangles for SDL's rasteriser -----------------------------------------------------------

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

// SDL's software renderer maps textures wrongly on triangles that reach far past its target, so
// triangles are cut to the window first. Position, texture coordinates and colour are all linear
// across a triangle, so the cut pieces look exactly like the visible part of the whole.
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
    poly = clipEdge(
        poly, [](const SDL_Vertex& v) { return v.position.x >= 0; },
        [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.x, b.position.x, 0); });
    poly = clipEdge(
        poly, [w](const SDL_Vertex& v) { return v.position.x <= w; },
        [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.x, b.position.x, w); });
    poly = clipEdge(
        poly, [](const SDL_Vertex& v) { return v.position.y >= 0; },
        [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.y, b.position.y, 0); });
    poly = clipEdge(
        poly, [h](const SDL_Vertex& v) { return v.position.y <= h; },
        [&](const SDL_Vertex& a, const SDL_Vertex& b) { return along(a.position.y, b.position.y, h); });
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

// SDL's software rasteriser multiplies a texel coordinate by the triangle's doubled area in
// half-pixel units (8 x the area in pixels) in 32 bits: beyond that it reads wrong texels or
// memory outside the texture. Triangles are cut until area x texel stays at half of that bound.
constexpr double kSoftwareAreaTexelLimit = double(1 << 27);
constexpr int kMaxSplitLevel = 8;

// How often every triangle of one call is cut in four so that each piece is safe; one level for
// the whole call, so the pieces of neighbouring triangles meet at the same points.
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

SDL_BlendMode sdlBlend(Blend blend) {
    return blend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Scaled copies are made in tiles of this many pixels a side, and kept up to this many bytes.
constexpr int kTile = 64;
constexpr std::size_t kTileBudget = 8u << 20;
// A size a picture is no longer shown at is kept this many painted frames: longer than a pulse
// takes to come back to it (0.7 s), shorter than the sizes a picture grows through pile up.
constexpr std::uint64_t kOtherSizeFrames = 48;

// A tile of a scaled copy: the picture's serial, the part shown, the size it is shown at, the
// flips and the tile's column and row.
using TileKey = std::tuple<std::uint64_t, float, float, float, float, int, int, bool, bool, int, int>;
// A frame painted in many small rectangles asks for the same tiles again and again: they are found
// by a hash of every field of their key.
struct TileKeyHash {
    std::size_t operator()(const TileKey& key) const {
        std::size_t h = 0;
        std::apply(
            [&h](const auto&... field) {
                ((h = h * 1000003u ^ std::hash<std::decay_t<decltype(field)>>{}(field)), ...);
            },
            key);
        return h;
    }
};

// A part of a picture copied for SDL's rasteriser: the picture's serial and the texels.
using UploadKey = std::tuple<std::uint64_t, int, int, int, int>;

// The texel SDL's rasteriser takes for a texture coordinate: it truncates coordinate x size.
int texelOf(float coordinate, int size) {
    const float f = coordinate * float(size);
    return std::isfinite(f) ? static_cast<int>(std::clamp(f, -1e6f, 1e6f)) : 0;
}

// The texels the triangles may read, with one to spare on every side, inside the picture.
PixelRect texelsRead(const std::vector<SDL_Vertex>& pieces, int texW, int texH) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const SDL_Vertex& p : pieces) {
        const int x = texelOf(p.tex_coord.x, texW), y = texelOf(p.tex_coord.y, texH);
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    x0 = std::clamp(x0 - 1, 0, texW - 1), x1 = std::clamp(x1 + 1, 0, texW - 1);
    y0 = std::clamp(y0 - 1, 0, texH - 1), y1 = std::clamp(y1 + 1, 0, texH - 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Texture coordinates into `part` that make the rasteriser read the texel it read in the whole
// picture: the middle of that texel, so its truncation cannot fall into a neighbour. SDL refuses
// coordinates outside 0..1; the one just past the picture's edge is 1 in both.
void moveInto(std::vector<SDL_Vertex>& pieces, int texW, int texH, const PixelRect& part) {
    auto moved = [](int texel, int from, int size) {
        const int t = std::max(texel - from, 0);
        return t >= size ? 1.0f : (float(t) + 0.5f) / float(size);
    };
    for (SDL_Vertex& p : pieces) {
        p.tex_coord.x = moved(texelOf(p.tex_coord.x, texW), part.x, part.w);
        p.tex_coord.y = moved(texelOf(p.tex_coord.y, texH), part.y, part.h);
    }
}

}  // namespace

struct SurfaceRenderer::Impl {
    SDL_Surface* target = nullptr;
    std::optional<PixelLayout> layout;  // of the target, when blend.h paints it
    SDL_Surface* scratch = nullptr;     // straight RGBA of the target's size, what the rasteriser draws
    // The scratch picture's pixels, from calloc: a large block is mapped untouched, so only the
    // parts ever drawn take memory (SDL would clear, and so touch, all of it).
    std::unique_ptr<void, decltype(&std::free)> scratchPixels{nullptr, &std::free};
    SDL_Renderer* rasteriser = nullptr;  // SDL's, for what is not an upright rectangle
    struct Tile {
        SDL_Surface* surface;
        std::uint64_t used;   // the tile count when last drawn
        std::uint64_t frame;  // the painted frame it was last drawn in
    };
    std::unordered_map<TileKey, Tile, TileKeyHash> tiles;
    std::size_t tileBytes = 0;
    std::uint64_t tilesDrawn = 0;
    std::uint64_t framesPainted = 0;
    struct Uploaded {
        SDL_Texture* texture;
        bool alive;
    };
    std::map<UploadKey, Uploaded> uploaded;  // for the rasteriser
    std::vector<SDL_Vertex> triangles, pieces;
    std::vector<std::uint8_t> row;  // a row of a paletted picture in RGBA, on its way to the window

    explicit Impl(SDL_Surface* surface) { aim(surface); }
    ~Impl() {
        for (auto& [key, tile] : tiles) SDL_FreeSurface(tile.surface);
        aim(nullptr);
    }

    // The scratch picture, its rasteriser and the rasteriser's textures belong to the target.
    void aim(SDL_Surface* surface) {
        for (auto& [key, u] : uploaded) SDL_DestroyTexture(u.texture);
        uploaded.clear();
        if (rasteriser) SDL_DestroyRenderer(rasteriser);
        if (scratch) SDL_FreeSurface(scratch);
        scratch = nullptr;
        rasteriser = nullptr;
        target = surface;
        scratchPixels.reset(target ? std::calloc(std::size_t(target->w) * std::size_t(target->h), 4)
                                   : nullptr);
        layout = target ? layoutOf(target->format->format) : std::nullopt;
        if (scratchPixels)
            scratch = SDL_CreateRGBSurfaceWithFormatFrom(scratchPixels.get(), target->w, target->h, 32,
                                                         target->w * 4, SDL_PIXELFORMAT_RGBA32);
        rasteriser = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
        if (!rasteriser && target) warn("no software rasteriser: %s", SDL_GetError());
    }

    // Paints `from` (straight RGBA) at `at` onto the target, tinted, inside `clip`.
    void paintOnto(SDL_Surface* source, SDL_Rect from, PixelRect at, Tint tint, Blend blend,
                   const PixelRect& clip) {
        const PixelRect shown = PixelRect{at.x, at.y, from.w, from.h}.intersect(clip).intersect(window());
        if (shown.empty()) return;
        from.x += shown.x - at.x;
        from.y += shown.y - at.y;
        if (layout) {
            const auto* pixels = static_cast<const std::uint8_t*>(source->pixels) +
                                 std::size_t(from.y) * source->pitch + std::size_t(from.x) * 4;
            auto* to = static_cast<std::uint8_t*>(target->pixels) + std::size_t(shown.y) * target->pitch +
                       std::size_t(shown.x) * 4;
            paintPixels(pixels, source->pitch, to, target->pitch, *layout, shown.w, shown.h, tint, blend);
            return;
        }
        // A window of another pixel format: SDL's blitter, whatever its rounding.
        SDL_SetSurfaceColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetSurfaceAlphaMod(source, tint.a);
        SDL_SetSurfaceBlendMode(source, sdlBlend(blend));
        from.w = shown.w;
        from.h = shown.h;
        SDL_Rect to{shown.x, shown.y, shown.w, shown.h};
        SDL_SetClipRect(target, nullptr);
        SDL_BlitSurface(source, &from, target, &to);
    }

    // Paints part `from` of a picture of palette indices at `at` as paintOnto paints the same
    // picture in RGBA, a row at a time through its colours.
    void paintPaletted(const PalettedImage& image, SDL_Rect from, PixelRect at, Tint tint, Blend blend,
                       const PixelRect& clip) {
        const PixelRect shown = PixelRect{at.x, at.y, from.w, from.h}.intersect(clip).intersect(window());
        if (shown.empty()) return;
        row.resize(std::size_t(shown.w) * 4);
        SDL_Surface* line = SDL_CreateRGBSurfaceWithFormatFrom(row.data(), shown.w, 1, 32, shown.w * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        if (!line) return;
        for (int y = 0; y < shown.h; ++y) {
            expand(image, from.x + shown.x - at.x, from.y + shown.y - at.y + y, shown.w, row.data());
            paintOnto(line, SDL_Rect{0, 0, shown.w, 1}, PixelRect{shown.x, shown.y + y, shown.w, 1}, tint,
                      blend, clip);
        }
        SDL_FreeSurface(line);
    }

    // Paints what the rasteriser drew into `rect` of the scratch picture onto the target.
    void paintScratch(const PixelRect& rect, Blend blend, const PixelRect& clip) {
        paintOnto(scratch, SDL_Rect{rect.x, rect.y, rect.w, rect.h}, rect, Tint{}, blend, clip);
    }

    PixelRect window() const { return {0, 0, target->w, target->h}; }

    // Calls `fn(quad, texture)` for every upright rectangle of a call and `rest(first, count)`
    // for the vertices that are not one.
    template <class Fn, class Rest>
    void eachQuad(const Frame& frame, const Call& call, const SurfaceTexture* texture, Fn fn, Rest rest) {
        const Vertex* v = frame.vertices.data() + call.first;
        const float height = frame.window.height;
        const int texW = texture ? texture->width() : 1, texH = texture ? texture->height() : 1;
        int i = 0;
        for (; i + 6 <= call.count; i += 6) {
            Quad q;
            if (uprightQuad(v + i, height, texW, texH, q))
                fn(q);
            else
                rest(v + i, 6);
        }
        if (i < call.count) rest(v + i, call.count - i);
    }

    // Tile (column, row) of the picture of a quad scaled to the quad's size.
    SDL_Surface* tile(const SurfaceTexture& t, const Quad& q, int column, int row) {
        const TileKey key{t.serial(), q.sx,    q.sy,    q.sw,   q.sh, q.dst.w,
                          q.dst.h,    q.flipX, q.flipY, column, row};
        if (auto it = tiles.find(key); it != tiles.end()) {
            it->second.used = ++tilesDrawn;
            it->second.frame = framesPainted;
            return it->second.surface;
        }
        const PixelRect block{column * kTile, row * kTile, std::min(kTile, q.dst.w - column * kTile),
                              std::min(kTile, q.dst.h - row * kTile)};
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, block.w, block.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            warn("cannot scale a %dx%d picture: %s", q.dst.w, q.dst.h, SDL_GetError());
            return nullptr;
        }
        scaleBilinear({t.image(), q.sx, q.sy, q.sw, q.sh, q.flipX, q.flipY, t.paletted()}, q.dst.w, q.dst.h,
                      block, static_cast<std::uint8_t*>(s->pixels), s->pitch);
        tiles.emplace(key, Tile{s, ++tilesDrawn, framesPainted});
        tileBytes += bytesOf(s);
        if (tileBytes > kTileBudget) trimTiles();
        return s;
    }

    static std::size_t bytesOf(const SDL_Surface* s) { return std::size_t(s->h) * std::size_t(s->pitch); }

    // Drops the longest unused tiles until a quarter of the budget is free (the tile just made
    // is the newest and stays).
    void trimTiles() {
        std::vector<std::pair<std::uint64_t, TileKey>> byUse;
        for (const auto& [key, tile] : tiles) byUse.emplace_back(tile.used, key);
        std::sort(byUse.begin(), byUse.end());
        for (const auto& [used, key] : byUse) {
            if (tileBytes <= kTileBudget / 4 * 3) break;
            const auto it = tiles.find(key);
            tileBytes -= bytesOf(it->second.surface);
            SDL_FreeSurface(it->second.surface);
            tiles.erase(it);
        }
    }

    void drawQuad(const SurfaceTexture* t, const Quad& q, Blend blend, const PixelRect& clip) {
        const PixelRect visible = q.dst.intersect(window());
        if (visible.empty() || !visible.overlaps(clip)) return;
        const Tint tint{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
        if (!t) {
            const PixelRect r = visible.intersect(clip);
            const SDL_Rect fill{r.x, r.y, r.w, r.h};
            SDL_FillRect(scratch, &fill, SDL_MapRGBA(scratch->format, tint.r, tint.g, tint.b, tint.a));
            paintScratch(r, blend, clip);
            return;
        }
        if (!t->drawable()) return;
        const bool asIs = !q.flipX && !q.flipY && whole(q.sx) && whole(q.sy) && whole(q.sw) && whole(q.sh) &&
                          int(std::lround(q.sw)) == q.dst.w && int(std::lround(q.sh)) == q.dst.h;
        if (asIs) {
            const SDL_Rect from{int(std::lround(q.sx)) + visible.x - q.dst.x,
                                int(std::lround(q.sy)) + visible.y - q.dst.y, visible.w, visible.h};
            if (t->paletted())
                paintPaletted(*t->paletted(), from, visible, tint, blend, clip);
            else
                paintOnto(t->view(), from, visible, tint, blend, clip);
            return;
        }
        // The tiles under the part to paint, each painted where it meets it.
        const PixelRect area = visible.intersect(clip);
        for (int row = (area.y - q.dst.y) / kTile; row * kTile < area.y + area.h - q.dst.y; ++row)
            for (int column = (area.x - q.dst.x) / kTile; column * kTile < area.x + area.w - q.dst.x;
                 ++column) {
                SDL_Surface* s = tile(*t, q, column, row);
                if (!s) return;
                const PixelRect at{q.dst.x + column * kTile, q.dst.y + row * kTile, s->w, s->h};
                paintOnto(s, SDL_Rect{0, 0, s->w, s->h}, at, tint, blend, area);
            }
    }

    // SDL's rasteriser draws from a texture of its own, a copy: only the texels the triangles
    // read are copied (a turned picture is a small part of a large atlas page).
    SDL_Texture* upload(const SurfaceTexture& t, const PixelRect& part) {
        const UploadKey key{t.serial(), part.x, part.y, part.w, part.h};
        if (auto it = uploaded.find(key); it != uploaded.end()) {
            it->second.alive = true;
            return it->second.texture;
        }
        if (!t.drawable()) return nullptr;
        SDL_Texture* texture = nullptr;
        if (const PalettedImage* paletted = t.paletted()) {
            SDL_Surface* part32 =
                SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (part32) {
                for (int y = 0; y < part.h; ++y)
                    expand(*paletted, part.x, part.y + y, part.w,
                           static_cast<std::uint8_t*>(part32->pixels) + std::size_t(y) * part32->pitch);
                texture = SDL_CreateTextureFromSurface(rasteriser, part32);
                SDL_FreeSurface(part32);
            }
        } else if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
                       const_cast<std::uint8_t*>(t.image()->rgba.data()) +
                           (std::size_t(part.y) * t.width() + part.x) * 4,
                       part.w, part.h, 32, t.width() * 4, SDL_PIXELFORMAT_RGBA32)) {
            texture = SDL_CreateTextureFromSurface(rasteriser, view);
            SDL_FreeSurface(view);
        }
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        uploaded.emplace(key, Uploaded{texture, true});
        return texture;
    }

    // One submission per piece: within one call SDL's software path takes two neighbouring
    // triangles for a rectangle when they only look like one, and leaves a corner undrawn. The
    // pieces are drawn unblended into the scratch picture, cleared where they lie, and painted
    // onto the window from there.
    void drawTriangles(const SurfaceTexture* t, const Vertex* v, int count, Blend blend,
                       const PixelRect& clip) {
        const float w = float(target->w), h = float(target->h);
        triangles.clear();
        for (int i = 0; i + 2 < count; i += 3) {
            SDL_Vertex tri[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& p = v[i + k];
                tri[k] = SDL_Vertex{{p.position.x, h - p.position.y}, {p.r, p.g, p.b, p.a}, {p.u, p.v}};
            }
            appendClipped(triangles, tri, w, h);
        }
        const int level = t ? splitLevel(triangles, t->width(), t->height()) : 0;
        pieces.clear();
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            appendSplit(pieces, triangles[i], triangles[i + 1], triangles[i + 2], level);
        if (pieces.empty()) return;
        SDL_Texture* texture = nullptr;
        if (t) {
            const PixelRect part = texelsRead(pieces, t->width(), t->height());
            texture = upload(*t, part);
            if (!texture) return;
            moveInto(pieces, t->width(), t->height(), part);
        }
        float left = w, top = h, right = 0, bottom = 0;
        for (const SDL_Vertex& p : pieces) {
            left = std::min(left, p.position.x), right = std::max(right, p.position.x);
            top = std::min(top, p.position.y), bottom = std::max(bottom, p.position.y);
        }
        const int x0 = int(std::floor(left)), y0 = int(std::floor(top));
        const PixelRect area =
            PixelRect{x0, y0, int(std::ceil(right)) - x0 + 1, int(std::ceil(bottom)) - y0 + 1}
                .intersect(clip)
                .intersect(window());
        if (area.empty()) return;
        const SDL_Rect cleared{area.x, area.y, area.w, area.h};
        SDL_FillRect(scratch, &cleared, 0);
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        else
            SDL_SetRenderDrawBlendMode(rasteriser, SDL_BLENDMODE_NONE);
        for (std::size_t i = 0; i + 2 < pieces.size(); i += 3)
            SDL_RenderGeometry(rasteriser, texture, pieces.data() + i, 3, nullptr, 0);
        SDL_RenderFlush(rasteriser);
        paintScratch(area, blend, clip);
    }

    // Keeps the scaled tiles of the pictures and the uploads of what this frame shows, but not
    // for long the sizes a part of a picture it shows at another size was shown at; the rest goes.
    void keepOnly(const Frame& frame, Renderer& owner) {
        for (auto& [key, u] : uploaded) u.alive = false;
        std::set<std::uint64_t> shown;
        using Part = std::tuple<std::uint64_t, float, float, float, float, bool, bool>;
        std::map<Part, std::set<std::pair<int, int>>> sizes;  // of each part shown
        for (const Call& call : frame.calls) {
            const auto* t = static_cast<const SurfaceTexture*>(owner.own(call.texture));
            if (!t) continue;
            shown.insert(t->serial());
            eachQuad(
                frame, call, t,
                [&](const Quad& q) {
                    sizes[{t->serial(), q.sx, q.sy, q.sw, q.sh, q.flipX, q.flipY}].insert({q.dst.w, q.dst.h});
                },
                [&](const Vertex*, int) {
                    for (auto it = uploaded.lower_bound({t->serial(), INT_MIN, INT_MIN, INT_MIN, INT_MIN});
                         it != uploaded.end() && std::get<0>(it->first) == t->serial(); ++it)
                        it->second.alive = true;
                });
        }
        std::erase_if(tiles, [&](auto& entry) {
            const auto& [serial, sx, sy, sw, sh, w, h, flipX, flipY, column, row] = entry.first;
            const auto part = sizes.find({serial, sx, sy, sw, sh, flipX, flipY});
            const bool otherSize = part != sizes.end() && !part->second.count({w, h});
            const bool keep =
                shown.count(serial) && !(otherSize && framesPainted - entry.second.frame > kOtherSizeFrames);
            if (keep) return false;
            tileBytes -= bytesOf(entry.second.surface);
            SDL_FreeSurface(entry.second.surface);
            return true;
        });
        std::erase_if(uploaded, [](auto& entry) {
            if (entry.second.alive) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }
};

SurfaceRenderer::SurfaceRenderer(SDL_Surface* target) : impl_(std::make_unique<Impl>(target)) {}

SurfaceRenderer::~SurfaceRenderer() = default;

SDL_Surface* SurfaceRenderer::target() const { return impl_->target; }

void SurfaceRenderer::retarget(SDL_Surface* target) { impl_->aim(target); }

std::shared_ptr<Texture> SurfaceRenderer::createTexture(const Image& image) {
    return copyOf(std::make_shared<const Image>(image));
}

std::shared_ptr<Texture> SurfaceRenderer::copyOf(const std::shared_ptr<const Image>& pixels) {
    auto texture = std::make_shared<SurfaceTexture>(pixels);
    adopt(*texture);
    return texture;
}

std::shared_ptr<Texture> SurfaceRenderer::copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels,
                                                     std::shared_ptr<const UniformBlocks>& blocks) {
    if (!reader.paletted()) return Renderer::copyOfFile(reader, pixels, blocks);
    PalettedImage image;
    if (!reader.readPaletted(image)) return nullptr;
    UniformBlocks::Builder uniform(image.width, image.height);
    std::vector<std::uint8_t> row(std::size_t(image.width) * 4);
    for (int y = 0; y < image.height; ++y) {
        expand(image, 0, y, image.width, row.data());
        uniform.addRows(row.data(), 1, row.size());
    }
    blocks = uniform.finish();
    auto texture = std::make_shared<SurfaceTexture>(std::move(image));
    adopt(*texture);
    return texture;
}

void SurfaceRenderer::paint(const Frame& frame, const std::vector<PixelRect>& damage) {
    Impl& impl = *impl_;
    if (!impl.target || !impl.rasteriser) return;
    ++impl.framesPainted;
    impl.keepOnly(frame, *this);
    const PixelRect window = impl.window();
    for (const PixelRect& rect : damage) {
        const PixelRect clip = rect.intersect(window);
        if (clip.empty()) continue;
        const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_FillRect(impl.target, &r, SDL_MapRGB(impl.target->format, 0, 0, 0));
        SDL_RenderSetClipRect(impl.rasteriser, &r);
        for (const Call& call : frame.calls) {
            if (!call.bounds.overlaps(clip)) continue;
            const auto* t = static_cast<const SurfaceTexture*>(own(call.texture));
            if (call.texture && !t) continue;
            impl.eachQuad(
                frame, call, t, [&](const Quad& q) { impl.drawQuad(t, q, call.blend, clip); },
                [&](const Vertex* v, int count) { impl.drawTriangles(t, v, count, call.blend, clip); });
        }
    }
    SDL_RenderSetClipRect(impl.rasteriser, nullptr);
    show(damage);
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
    if (!surface) {
        warn("screenshot %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    {
        SurfaceRenderer renderer(surface);
        Director& director = Director::get();
        // The screenshot must not count as the frame the idle loop still owes the window.
        const bool owed = director.needsRedraw();
        director.draw(renderer);
        if (owed) director.markDirty();
    }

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
