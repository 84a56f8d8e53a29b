// The renderer base (texture copies per renderer), the null renderer, and PNG reading and writing
// through SDL_image's PNG decoder.
#include "engine/gfx/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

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

// Far above any picture of the game (the largest atlas page is about 3000 pixels high), and low
// enough that a damaged header cannot make SDL_image allocate gigabytes before it fails.
constexpr std::uint32_t kMaxImageSide = 8192;
// The largest packaged picture file is a few megabytes.
constexpr std::size_t kMaxImageBytes = 64u << 20;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Why the bytes are not a PNG that is safe to hand to the decoder, or empty when they are. Only
// PNG is decoded, whatever the content says it is: SDL_image would otherwise pick BMP, XCF, ... by
// the content, none of which went through the size check. Every chunk must lie inside the file:
// libpng spends tens of seconds on one chunk that claims megabytes more than the file holds.
std::string pngProblem(const std::string& bytes) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (bytes.size() > kMaxImageBytes)
        return "the file is larger than " + std::to_string(kMaxImageBytes >> 20) + " MB";
    if (bytes.size() < 33 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return "it is not a PNG picture";
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    if (w > kMaxImageSide || h > kMaxImageSide)
        return "it claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
               std::to_string(kMaxImageSide) + " a side";
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint64_t length = bigEndian(bytes, at);
        if (at + 12 + length > bytes.size()) return "a chunk runs past the end of the file";
        if (bytes.compare(at + 4, 4, "IEND") == 0) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return "";
}

}  // namespace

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
    if (!pixels && texture->reload_) {
        pixels = texture->reload_();
        if (!pixels) texture->reload_ = nullptr;  // logged once; the picture stays empty
    }
    if (!pixels) return nullptr;
    const auto& live = liveRenderers();
    std::erase_if(copies, [&](const auto& entry) { return !live.count(entry.first); });
    copies.emplace_back(id_, copyOf(pixels));
    // Pixels that can be read again are not kept beside a copy of their own.
    texture->pixels_ = holdsPixels() && texture->reload_ ? nullptr : pixels;
    return copies.back().second.get();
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
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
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
    // FNV-1a over what the call draws: the texture, the blend and every vertex.
    std::uint64_t hash = 1469598103934665603ull;
    auto mixIn = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    const std::uint64_t serial = texture ? texture->serial() : 0;
    mixIn(&serial, sizeof serial);
    mixIn(&blend, sizeof blend);
    mixIn(vertices, sizeof(Vertex) * static_cast<std::size_t>(count));

    frame_.calls.push_back({texture, blend, int(frame_.vertices.size()), count, bounds});
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + count);
    keys_.push_back({hash, bounds});
}

void Renderer::endFrame() {
    const PixelRect window{0, 0, int(std::lround(frame_.window.width)),
                           int(std::lround(frame_.window.height))};
    const bool whole = whole_ || !(frame_.window == lastWindow_);
    const std::vector<PixelRect> rects =
        whole ? std::vector<PixelRect>{window} : damage(lastKeys_, keys_, window);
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

bool loadImage(const std::string& path, Image& out) {
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        warn("cannot read the image %s", path.c_str());
        return false;
    }
    return decodeImage(*bytes, path, out);
}

bool imageSize(const std::string& bytes, const std::string& path, int& width, int& height) {
    if (const std::string problem = pngProblem(bytes); !problem.empty()) {
        warn("cannot read the image %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    width = static_cast<int>(bigEndian(bytes, 16));
    height = static_cast<int>(bigEndian(bytes, 20));
    return true;
}

bool decodeImage(const std::string& bytes, const std::string& path, Image& out) {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)ready;
    if (const std::string problem = pngProblem(bytes); !problem.empty()) {
        warn("cannot read the image %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source ? IMG_LoadPNG_RW(source) : nullptr;
    if (source) SDL_RWclose(source);
    if (!loaded) {
        warn("cannot read the image %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        warn("cannot convert the image %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool savePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        warn("cannot write %s: the image is empty or inconsistent", path.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        warn("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) warn("cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
