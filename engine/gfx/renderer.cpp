// The renderer base (texture copies per renderer) and the null renderer.
#include "engine/gfx/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Ids are never reused, so a copy made by a renderer that is gone can never be mistaken for one
// of a new renderer at the same address.
std::uint64_t nextRendererId = 1;
// Never destroyed: renderers held by other statics may outlive any ordinary static here.
std::set<std::uint64_t>& liveRenderers() {
    static auto* ids = new std::set<std::uint64_t>;
    return *ids;
}

class NullTexture : public Texture {
  public:
    NullTexture(int w, int h) {
        width_ = w;
        height_ = h;
    }
};

// Rounds half away from zero, as std::lround, without a call into the maths library (a few
// hundred of these a frame): a number less than 1e6 and its whole part differ exactly.
float whole(float f) {
    const float part = float(static_cast<int>(f));
    const float rest = f - part;
    return rest >= 0.5f ? part + 1 : rest <= -0.5f ? part - 1 : part;
}

// Upright rectangles lie on whole pixels, which is how the software renderer paints them: a
// picture that moved or grew by less than a pixel is the same call as before, so a frame of a
// pulse that changes no pixel is not painted. Rows are rounded from the window's top, as there.
void snapUprightRectangles(Vertex* v, int count, float height) {
    for (int i = 0; i + 6 <= count; i += 6) {
        Vertex* q = v + i;
        if (!uprightRectangle(q)) continue;
        bool sane = true;
        for (int k : {0, 1, 2, 5})
            sane = sane && std::isfinite(q[k].position.x) && std::isfinite(q[k].position.y) &&
                   std::abs(q[k].position.x) < 1e6f && std::abs(q[k].position.y) < 1e6f;
        if (!sane) continue;
        for (int k = 0; k < 6; ++k) {
            q[k].position.x = whole(q[k].position.x);
            q[k].position.y = height - whole(height - q[k].position.y);
        }
    }
}

// A hash of what a drawing call draws, eight bytes at a time: every sprite of every frame goes
// through it.
class CallHash {
  public:
    void mix(std::uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9e3779b97f4a7c15ull;
        hash_ ^= hash_ >> 29;
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

// Where a call of one upright rectangle of a picture with known uniform blocks lies and what of
// the picture it shows (see Placement); `v` is snapped already.
void place(const Texture& texture, Blend blend, const Vertex* v, float height, Placement& out) {
    const Vertex &c0 = v[0], &c1 = v[1], &c3 = v[5];
    const bool leftFirst = c0.position.x < c1.position.x, lowFirst = c0.position.y < c3.position.y;
    const float left = leftFirst ? c0.position.x : c1.position.x,
                right = leftFirst ? c1.position.x : c0.position.x;
    const float low = lowFirst ? c0.position.y : c3.position.y,
                high = lowFirst ? c3.position.y : c0.position.y;
    const float uLeft = leftFirst ? c0.u : c1.u, uRight = leftFirst ? c1.u : c0.u;
    const float vTop = lowFirst ? c3.v : c0.v, vBottom = lowFirst ? c0.v : c3.v;
    for (float f : {left, right, low, high, uLeft, uRight, vTop, vBottom})
        if (!std::isfinite(f) || std::abs(f) > 1e6f) return;
    const int x0 = int(left), x1 = int(right), y0 = int(height - high), y1 = int(height - low);
    if (x1 <= x0 || y1 <= y0) return;
    CallHash look;
    look.mix(texture.serial());
    look.mix(static_cast<std::uint64_t>(blend));
    for (float f : {uLeft, uRight, vTop, vBottom}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        look.mix(bits);
    }
    look.mix(std::uint64_t(c0.r) | std::uint64_t(c0.g) << 8 | std::uint64_t(c0.b) << 16 |
             std::uint64_t(c0.a) << 24);
    out.blocks = texture.blocks();
    out.look = look.value();
    out.at = {x0, y0, x1 - x0, y1 - y0};
    out.flipX = uLeft > uRight;
    out.flipY = vTop > vBottom;
    out.sx = std::min(uLeft, uRight) * float(texture.width());
    out.sw = std::abs(uRight - uLeft) * float(texture.width());
    out.sy = std::min(vTop, vBottom) * float(texture.height());
    out.sh = std::abs(vBottom - vTop) * float(texture.height());
}

}  // namespace

bool uprightRectangle(const Vertex* v) {
    auto same = [](const Vertex& a, const Vertex& b) {
        return a.position == b.position && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g &&
               a.b == b.b && a.a == b.a;
    };
    auto colour = [](const Vertex& a, const Vertex& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const Vertex &c0 = v[0], &c1 = v[1], &c2 = v[2], &c3 = v[5];
    if (!same(v[0], v[3]) || !same(v[2], v[4]) || !colour(c0, c1) || !colour(c0, c2) || !colour(c0, c3))
        return false;
    // c0 and c1 share a row, c1 and c2 a column, c2 and c3 a row, c3 and c0 a column.
    if (c0.position.y != c1.position.y || c2.position.y != c3.position.y || c1.position.x != c2.position.x ||
        c3.position.x != c0.position.x || c0.position.x == c1.position.x || c0.position.y == c3.position.y)
        return false;
    return c0.v == c1.v && c2.v == c3.v && c1.u == c2.u && c3.u == c0.u;
}

std::uint64_t Texture::nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

Renderer::Renderer() : id_(nextRendererId++) { liveRenderers().insert(id_); }

Renderer::~Renderer() { liveRenderers().erase(id_); }

const Texture* Renderer::own(const Texture* texture) {
    if (!texture) return nullptr;
    if (texture->madeBy_ == id_) return texture;
    auto& copies = texture->copies_;
    for (auto& [id, copy] : copies)
        if (id == id_) return copy.get();
    std::shared_ptr<const Image> pixels = texture->pixels_;
    std::shared_ptr<const UniformBlocks> blocks;
    std::shared_ptr<Texture> copy;
    if (pixels) {
        copy = copyOf(pixels);
    } else if (texture->reload_) {
        const std::unique_ptr<PngReader> reader = texture->reload_();
        if (reader) copy = copyOfFile(*reader, pixels, blocks);
        if (!copy) texture->reload_ = nullptr;  // logged once; the picture stays empty
    }
    if (!copy) return nullptr;
    if (!texture->blocks_) texture->blocks_ = blocks ? blocks : pixels ? UniformBlocks::of(*pixels) : nullptr;
    const auto& live = liveRenderers();
    std::erase_if(copies, [&](const auto& entry) { return !live.count(entry.first); });
    copies.emplace_back(id_, std::move(copy));
    // Pixels that can be read again are not kept beside a copy of their own.
    texture->pixels_ = holdsPixels() && texture->reload_ ? nullptr : pixels;
    return copies.back().second.get();
}

std::shared_ptr<Texture> Renderer::copyOfFile(PngReader& reader, std::shared_ptr<const Image>& pixels,
                                              std::shared_ptr<const UniformBlocks>&) {
    Image image;
    if (!reader.readImage(image)) return nullptr;
    pixels = std::make_shared<const Image>(std::move(image));
    return copyOf(pixels);
}

void Renderer::beginFrame(Size window) {
    frame_.window = window;
    frame_.vertices.clear();
    frame_.calls.clear();
    keys_.clear();
}

void Renderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count, Blend blend) {
    count -= count % 3;
    if (count <= 0) return;
    const float height = frame_.window.height;
    const int first = int(frame_.vertices.size());
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + count);
    Vertex* mine = frame_.vertices.data() + first;
    snapUprightRectangles(mine, count, height);
    float x0 = mine[0].position.x, x1 = x0, y0 = mine[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, mine[i].position.x);
        x1 = std::max(x1, mine[i].position.x);
        y0 = std::min(y0, mine[i].position.y);
        y1 = std::max(y1, mine[i].position.y);
    }
    // One pixel of margin for rounding and filtering; a call whose corners are not numbers may
    // touch anything.
    PixelRect bounds{-1, -1, int(frame_.window.width) + 2, int(height) + 2};
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) {
        auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
        const int left = pixel(std::floor(x0)) - 1, right = pixel(std::ceil(x1)) + 1;
        const int top = pixel(std::floor(height - y1)) - 1, bottom = pixel(std::ceil(height - y0)) + 1;
        bounds = {left, top, right - left, bottom - top};
    }
    // What the call draws: the texture, the blend and every vertex.
    CallHash hash;
    hash.mix(texture ? texture->serial() : 0);
    hash.mix(static_cast<std::uint64_t>(blend));
    hash.mix(static_cast<std::uint64_t>(count));
    const auto* bytes = reinterpret_cast<const unsigned char*>(mine);
    const std::size_t size = sizeof(Vertex) * static_cast<std::size_t>(count);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash.mix(word);
    }
    if (i < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        hash.mix(word);
    }

    frame_.calls.push_back({texture, blend, first, count, bounds});
    keys_.push_back({hash.value(), bounds, {}});
    if (count == 6 && texture && texture->blocks() && uprightRectangle(mine))
        place(*texture, blend, mine, height, keys_.back().placement);
}

void Renderer::endFrame() {
    const PixelRect window{0, 0, int(std::lround(frame_.window.width)),
                           int(std::lround(frame_.window.height))};
    const bool whole = whole_ || !(frame_.window == lastWindow_);
    const std::vector<PixelRect> rects =
        whole ? std::vector<PixelRect>{window} : damage(lastKeys_, keys_, window, painting());
    std::swap(keys_, lastKeys_);
    lastWindow_ = frame_.window;
    whole_ = false;
    if (rects.empty() || window.empty()) return;
    ++frames_;
    for (const PixelRect& r : rects) pixels_ += static_cast<std::uint64_t>(r.area());
    paint(frame_, rects);
}

std::shared_ptr<Texture> NullRenderer::createTexture(const Image& image) {
    auto texture = std::make_shared<NullTexture>(image.width, image.height);
    adopt(*texture);
    return texture;
}

}  // namespace engine
