// The texture cache and the sprite-frame cache. A texture from a file can always be read again, so
// its pixels are dropped once a renderer holds its own copy, and the caches hold pictures only
// while something else does; atlas pages are read when first drawn. The frames of the set at twice
// the size sit beside those at their own size, read once that set is chosen.
#include "engine/gfx/textures.h"

#include <functional>
#include <set>
#include <vector>

#include "engine/core/director.h"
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
        blocks_ = UniformBlocks::of(*pixels_);
    }
    // A picture of a packaged file, decoded already or (an atlas page) only when first drawn.
    PixelTexture(int width, int height, float density, std::shared_ptr<const Image> pixels,
                 const std::string& folder, const std::string& name) {
        width_ = width;
        height_ = height;
        density_ = density;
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

// The textures of the running game, kept by its director.
struct KeptTextures {
    std::unique_ptr<Textures> textures;
};

// The folder of the set at twice the size mirroring `folder`.
std::string denseFolder(const std::string& folder) { return "2x/" + folder; }

}  // namespace

struct Textures::Impl {
    NullRenderer null;
    Renderer* renderer = nullptr;
    int density = 1;
    std::map<std::string, std::weak_ptr<Texture>> files;  // "images/bg.png", "2x/images/bg.png"
    std::set<std::string> missingFiles;                   // logged once each (the 2x set: not logged)
    struct Page {
        std::string folder, file;
        int width, height;
        float density;
        std::weak_ptr<Texture> texture;
    };
    std::map<std::string, Page> pages;   // by folder and file name
    std::set<std::string> missingPages;  // logged once each
    struct Variant {
        SpriteFrame frame;  // without its texture
        Page* page;
    };
    struct Frame {
        Variant plain;                 // at its own size
        std::optional<Variant> dense;  // at twice it
    };
    std::map<std::string, Frame> frames;
    std::set<std::string> missingFrames;
    std::set<std::string> atlases;
    std::set<std::string> denseAtlases;  // those whose twins at twice the size were looked for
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
    Page* page(const std::string& folder, const std::string& file, float density) {
        const std::string key = folder + "/" + file;
        if (auto it = pages.find(key); it != pages.end()) return &it->second;
        const auto bytes = readAsset(folder, file);
        int w = 0, h = 0;
        if (!bytes || !imageSize(*bytes, assetLabel(folder, file), w, h)) return nullptr;
        return &pages.try_emplace(key, Page{folder, file, w, h, density, {}}).first->second;
    }
    std::shared_ptr<Texture> texture(Page& page) {
        if (auto held = page.texture.lock()) return held;
        auto made = keep(std::make_shared<PixelTexture>(page.width, page.height, page.density, nullptr,
                                                        page.folder, page.file));
        page.texture = made;
        return made;
    }
    // An image file of `folder` at this density, cached by path, its size read from the file's
    // header; null when it cannot be had (logged unless `quiet`). Like a page, it is decoded when
    // first drawn: the next screen, built while the last one still holds its pictures, takes
    // their memory only once they are gone.
    std::shared_ptr<Texture> file(const std::string& folder, const std::string& name, float density,
                                  bool quiet) {
        const std::string key = folder + "/" + name;
        if (auto it = files.find(key); it != files.end())
            if (auto held = it->second.lock()) return held;
        if (missingFiles.count(key)) return nullptr;
        const auto bytes = quiet && !assetExists(folder, name) ? std::nullopt : readAsset(folder, name);
        int w = 0, h = 0;
        if (!bytes) {
            if (!quiet) warn("cannot read the image %s", assetLabel(folder, name).c_str());
        } else if (imageSize(*bytes, assetLabel(folder, name), w, h)) {
            auto texture = keep(std::make_shared<PixelTexture>(w, h, density, nullptr, folder, name));
            files[key] = texture;
            return texture;
        }
        missingFiles.insert(key);
        return nullptr;
    }
    // The frames of one atlas file: its first page's name (empty, after a log line, when it cannot
    // be read), each good frame handed to `add` with its page.
    std::string readFrames(const std::string& folder, const std::string& plistName, float density,
                           const std::function<void(const std::string&, SpriteFrame, Page*)>& add);
    // Sets beside the frames of a loaded atlas their twins at twice the size, where the assets
    // have them; read only once pictures at twice the size are chosen, and only once.
    void addTwins(const std::string& plistName);
};

Textures& Textures::get() {
    auto& textures = director().kept<KeptTextures>().textures;
    if (!textures) textures.reset(new Textures());
    return *textures;
}

void Textures::reset() {
    if (Director* d = Director::current()) d->kept<KeptTextures>().textures.reset();
}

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
    // The set at twice the size may lack a picture (or be left out of a package): the one at its
    // own size stands in, unannounced, as it looks the same only softer.
    if (impl_->density == 2)
        if (auto dense = impl_->file(denseFolder(folder), name, 2, true)) return dense;
    return impl_->file(folder, name, 1, false);
}

void Textures::choosePictures(float pixelsPerUnit) {
    impl_->density = pixelsPerUnit > kDenseScreen ? 2 : 1;
    if (impl_->density == 2)
        for (const auto& atlas : impl_->atlases) impl_->addTwins(atlas);
}

int Textures::density() const { return impl_->density; }

const Image* Textures::pixels(const Texture* texture) const { return texture ? texture->pixels() : nullptr; }

std::shared_ptr<Texture> Textures::fromImage(const Image& image) { return impl_->make(image); }

std::string Textures::Impl::readFrames(
    const std::string& folder, const std::string& plistName, float density,
    const std::function<void(const std::string&, SpriteFrame, Page*)>& add) {
    const std::string label = assetLabel(folder, plistName);
    std::string error;
    auto root = plist::readDictionary(folder, plistName, error);
    if (!root) {
        warn("atlas %s not loaded: %s", label.c_str(), error.c_str());
        return "";
    }
    const auto pageName = plist::text(root.get(), "texture");
    plist_t frameList = plist::dictionary(root.get(), "frames");
    if (!pageName || !frameList) {
        warn("atlas %s not loaded: it needs \"texture\" and \"frames\"", label.c_str());
        return "";
    }
    Page* mainPage = page(folder, *pageName, density);
    if (!mainPage) {
        warn("atlas %s not loaded: its page %s is missing", label.c_str(), pageName->c_str());
        return "";
    }
    for (const auto& [name, entry] : plist::entries(frameList)) {
        if (!plist::isDictionary(entry)) {
            warn("atlas %s: frame %s is not a dictionary", label.c_str(), name.c_str());
            continue;
        }
        // A frame names its own page when it is not on the atlas's first one.
        Page* pagePtr = mainPage;
        if (const auto own = plist::text(entry, "texture"); own && *own != *pageName) {
            pagePtr = page(folder, *own, density);
            if (!pagePtr) {
                if (missingPages.insert(folder + "/" + *own).second)
                    warn("atlas %s: its page %s is missing, the frames on it are left out", label.c_str(),
                         own->c_str());
                continue;
            }
        }
        const Page& page = *pagePtr;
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
            warn("atlas %s: frame %s has a missing or impossible rectangle", label.c_str(), name.c_str());
            continue;
        }
        const float d = density;
        SpriteFrame frame{name,
                          nullptr,
                          Rect{float(v[0]), float(v[1]), float(v[2]), float(v[3])},
                          Size{float(v[4]) / d, float(v[5]) / d},
                          Vec2{float(v[6]) / d, float(v[7]) / d},
                          d};
        const auto ix = plist::number(entry, "ix"), iy = plist::number(entry, "iy");
        frame.innermost = ix && iy && *ix >= 0 && *iy >= 0 && *ix < v[4] && *iy < v[5]
                              ? Vec2{float(*ix) / d, float(*iy) / d}
                              : Vec2{float(v[4]) / 2 / d, float(v[5]) / 2 / d};
        add(name, frame, pagePtr);
    }
    return *pageName;
}

bool Textures::addAtlas(const std::string& plistName) {
    if (impl_->atlases.count(plistName)) return true;
    const std::string first = impl_->readFrames(
        "atlases", plistName, 1, [&](const std::string& name, SpriteFrame frame, Impl::Page* page) {
            if (!impl_->frames.emplace(name, Impl::Frame{{std::move(frame), page}, std::nullopt}).second)
                warn("atlas %s: frame %s is already loaded from another atlas", plistName.c_str(),
                     name.c_str());
            impl_->missingFrames.erase(name);
        });
    if (first.empty()) return false;
    impl_->atlases.insert(plistName);
    if (impl_->density == 2) impl_->addTwins(plistName);
    return true;
}

void Textures::Impl::addTwins(const std::string& plistName) {
    const std::string folder = denseFolder("atlases");
    if (!denseAtlases.insert(plistName).second || !assetExists(folder, plistName)) return;
    readFrames(folder, plistName, 2, [&](const std::string& name, SpriteFrame frame, Page* page) {
        auto it = frames.find(name);
        if (it == frames.end() || it->second.dense) return;
        const SpriteFrame& plain = it->second.plain.frame;
        if (frame.originalSize.width != plain.originalSize.width ||
            frame.originalSize.height != plain.originalSize.height) {
            warn("atlas %s: frame %s is not twice the size of its twin; left out", folder.c_str(),
                 name.c_str());
            return;
        }
        it->second.dense = Variant{std::move(frame), page};
    });
}

std::optional<SpriteFrame> Textures::frame(const std::string& name) {
    if (auto it = impl_->frames.find(name); it != impl_->frames.end()) {
        const Impl::Variant& chosen =
            impl_->density == 2 && it->second.dense ? *it->second.dense : it->second.plain;
        SpriteFrame frame = chosen.frame;
        frame.texture = impl_->texture(*chosen.page);
        return frame;
    }
    if (impl_->missingFrames.insert(name).second) warn("no such sprite frame: %s", name.c_str());
    return std::nullopt;
}

}  // namespace engine
