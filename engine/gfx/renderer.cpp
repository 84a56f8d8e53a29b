// The renderer base (texture copies per renderer), the null renderer, and PNG reading and writing
// through SDL_image.
#include "engine/gfx/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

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

// The size a PNG file's header claims, or 0 x 0 if it is not a PNG header.
std::pair<std::uint32_t, std::uint32_t> pngHeaderSize(const std::string& path) {
    unsigned char h[24] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, signature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return {0, 0};
    auto bigEndian = [&](int at) {
        return std::uint32_t(h[at]) << 24 | std::uint32_t(h[at + 1]) << 16 | std::uint32_t(h[at + 2]) << 8 |
               std::uint32_t(h[at + 3]);
    };
    return {bigEndian(16), bigEndian(20)};
}

}  // namespace

Renderer::Renderer() : id_(nextRendererId++) { liveRenderers().insert(id_); }

Renderer::~Renderer() { liveRenderers().erase(id_); }

const Texture* Renderer::own(const Texture* texture) {
    if (!texture) return nullptr;
    if (texture->madeBy_ == id_) return texture;
    if (!texture->pixels_) return nullptr;
    auto& copies = texture->copies_;
    for (auto& [id, copy] : copies)
        if (id == id_) return copy.get();
    const auto& live = liveRenderers();
    std::erase_if(copies, [&](const auto& entry) { return !live.count(entry.first); });
    copies.emplace_back(id_, createTexture(*texture->pixels_));
    return copies.back().second.get();
}

std::shared_ptr<Texture> NullRenderer::createTexture(const Image& image) {
    auto texture = std::make_shared<NullTexture>(image.width, image.height);
    adopt(*texture);
    return texture;
}

bool loadImage(const std::string& path, Image& out) {
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)ready;
    const auto [w, h] = pngHeaderSize(path);
    if (w > kMaxImageSide || h > kMaxImageSide) {
        warn("cannot read the image %s: it claims %u x %u pixels, more than %u a side", path.c_str(), w, h,
             kMaxImageSide);
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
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
