// The texture cache and the sprite-frame cache. A texture from a file can always be read again, so
// its pixels are dropped once a renderer holds its own copy, and the caches hold pictures only
// while something else does; atlas pages are read when first drawn.
#include "engine/gfx/textures.h"

#include <set>
#include <vector>

#include "engine/gfx/plist_read.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

class PixelTexture : public Texture {
  public:
    explicit PixelTexture(Image image) {
        width_ = image.width;
        height_ = image.height;
        pixels_ = std::make_shared<const Image>(std::move(image));
    }
    // A picture of a packaged file, decoded already or (an atlas page) only when first drawn.
    PixelTexture(int width, int height, std::shared_ptr<const Image> pixels, const std::string& folder,
                 const std::string& name) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(pixels);
        reload_ = [folder, name, width, height]() -> std::unique_ptr<PngReader> {
            const std::string label = assetLabel(folder, name);
            auto bytes = readAsset(folder, name);
            if (!bytes) {
                warn("cannot read the image %s", label.c_str());
                return nullptr;
            }
            auto reader = std::make_unique<PngReader>();
            if (!reader->open(std::move(*bytes), label)) return nullptr;
            if (reader->width() != width || reader->height() != height) {
                warn("the image %s changed its size while the game ran", label.c_str());
                return nullptr;
            }
            return reader;
        };
    }
};

std::unique_ptr<Textures>& instance() {
    static std::unique_ptr<Textures> textures;
    return textures;
}

}  // namespace

struct Textures::Impl {
    NullRenderer null;
    Renderer* renderer = nullptr;
    std::map<std::string, std::weak_ptr<Texture>> files;  // "images/bg.png"
    std::set<std::string> missingFiles;                   // logged once each
    struct Page {
        std::string file;
        int width, height;
        std::weak_ptr<Texture> texture;
    };
    std::map<std::string, Page> pages;   // by file name
    std::set<std::string> missingPages;  // logged once each
    struct Frame {
        SpriteFrame frame;  // without its texture
        Page* page;
    };
    std::map<std::string, Frame> frames;
    std::set<std::string> missingFrames;
    std::set<std::string> atlases;
    std::vector<std::weak_ptr<Texture>> made;

    std::shared_ptr<Texture> keep(std::shared_ptr<Texture> texture) {
        // Upload now, while a scene is being built, rather than in the middle of its first frame.
        if (renderer && texture->pixels()) renderer->own(texture.get());
        std::erase_if(made, [](const auto& weak) { return weak.expired(); });
        made.push_back(texture);
        return texture;
    }
    std::shared_ptr<Texture> make(Image image) {
        return keep(std::make_shared<PixelTexture>(std::move(image)));
    }
    // A page by file name, its size read from the file's header; null when it cannot be read.
    // The pixels are decoded when one of its frames is first drawn: a screen that shows none of
    // them does not hold the page.
    Page* page(const std::string& file) {
        if (auto it = pages.find(file); it != pages.end()) return &it->second;
        const auto bytes = readAsset("atlases", file);
        int w = 0, h = 0;
        if (!bytes || !imageSize(*bytes, assetLabel("atlases", file), w, h)) return nullptr;
        return &pages.try_emplace(file, Page{file, w, h, {}}).first->second;
    }
    std::shared_ptr<Texture> texture(Page& page) {
        if (auto held = page.texture.lock()) return held;
        auto made =
            keep(std::make_shared<PixelTexture>(page.width, page.height, nullptr, "atlases", page.file));
        page.texture = made;
        return made;
    }
};

Textures& Textures::get() {
    auto& textures = instance();
    if (!textures) textures.reset(new Textures());
    return *textures;
}

void Textures::reset() { instance().reset(); }

Textures::Textures() : impl_(std::make_unique<Impl>()) {}

void Textures::setRenderer(Renderer* renderer) {
    impl_->renderer = renderer;
    if (!renderer) return;
    // What is not in memory is read again from its file when first drawn.
    for (const auto& weak : impl_->made)
        if (auto texture = weak.lock(); texture && texture->pixels()) renderer->own(texture.get());
}

Renderer& Textures::renderer() { return impl_->renderer ? *impl_->renderer : impl_->null; }

std::shared_ptr<Texture> Textures::image(const std::string& name) { return file("images", name); }

std::shared_ptr<Texture> Textures::file(const std::string& folder, const std::string& name) {
    const std::string key = folder + "/" + name;
    if (auto it = impl_->files.find(key); it != impl_->files.end())
        if (auto held = it->second.lock()) return held;
    if (impl_->missingFiles.count(key)) return nullptr;
    const auto bytes = readAsset(folder, name);
    Image image;
    if (!bytes) {
        warn("cannot read the image %s", assetLabel(folder, name).c_str());
    } else if (decodeImage(*bytes, assetLabel(folder, name), image)) {
        const int w = image.width, h = image.height;
        auto texture = impl_->keep(std::make_shared<PixelTexture>(
            w, h, std::make_shared<const Image>(std::move(image)), folder, name));
        impl_->files[key] = texture;
        return texture;
    }
    impl_->missingFiles.insert(key);
    return nullptr;
}

const Image* Textures::pixels(const Texture* texture) const { return texture ? texture->pixels() : nullptr; }

std::shared_ptr<Texture> Textures::fromImage(const Image& image) { return impl_->make(image); }

bool Textures::addAtlas(const std::string& plistName) {
    if (impl_->atlases.count(plistName)) return true;
    std::string error;
    auto root = plist::readDictionary("atlases", plistName, error);
    if (!root) {
        warn("atlas %s not loaded: %s", plistName.c_str(), error.c_str());
        return false;
    }
    const auto pageName = plist::text(root.get(), "texture");
    plist_t frames = plist::dictionary(root.get(), "frames");
    if (!pageName || !frames) {
        warn("atlas %s not loaded: it needs \"texture\" and \"frames\"", plistName.c_str());
        return false;
    }
    Impl::Page* mainPage = impl_->page(*pageName);
    if (!mainPage) {
        warn("atlas %s not loaded: its page %s is missing", plistName.c_str(), pageName->c_str());
        return false;
    }
    for (const auto& [name, entry] : plist::entries(frames)) {
        if (!plist::isDictionary(entry)) {
            warn("atlas %s: frame %s is not a dictionary", plistName.c_str(), name.c_str());
            continue;
        }
        // A frame names its own page when it is not on the atlas's first one.
        Impl::Page* pagePtr = mainPage;
        if (const auto own = plist::text(entry, "texture"); own && *own != *pageName) {
            pagePtr = impl_->page(*own);
            if (!pagePtr) {
                if (impl_->missingPages.insert(*own).second)
                    warn("atlas %s: its page %s is missing, the frames on it are left out", plistName.c_str(),
                         own->c_str());
                continue;
            }
        }
        const Impl::Page& page = *pagePtr;
        double v[8];
        const char* keys[8] = {"x", "y", "w", "h", "ow", "oh", "ox", "oy"};
        bool complete = true;
        for (int i = 0; i < 8; ++i) {
            const auto n = plist::number(entry, keys[i]);
            complete = complete && n.has_value();
            v[i] = n.value_or(0);
        }
        // Also refuses NaN (every comparison fails) and sizes no screen needs.
        const bool inside = v[4] <= 16384 && v[5] <= 16384 && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 &&
                            v[3] >= 0 && v[0] + v[2] <= page.width && v[1] + v[3] <= page.height &&
                            v[6] >= 0 && v[7] >= 0 && v[6] + v[2] <= v[4] && v[7] + v[3] <= v[5];
        if (!complete || !inside) {
            warn("atlas %s: frame %s has a missing or impossible rectangle", plistName.c_str(), name.c_str());
            continue;
        }
        SpriteFrame frame{name, nullptr, Rect{float(v[0]), float(v[1]), float(v[2]), float(v[3])},
                          Size{float(v[4]), float(v[5])}, Vec2{float(v[6]), float(v[7])}};
        if (!impl_->frames.emplace(name, Impl::Frame{std::move(frame), pagePtr}).second)
            warn("atlas %s: frame %s is already loaded from another atlas", plistName.c_str(), name.c_str());
        impl_->missingFrames.erase(name);
    }
    impl_->atlases.insert(plistName);
    return true;
}

std::optional<SpriteFrame> Textures::frame(const std::string& name) {
    if (auto it = impl_->frames.find(name); it != impl_->frames.end()) {
        SpriteFrame frame = it->second.frame;
        frame.texture = impl_->texture(*it->second.page);
        return frame;
    }
    if (impl_->missingFrames.insert(name).second) warn("no such sprite frame: %s", name.c_str());
    return std::nullopt;
}

}  // namespace engine
