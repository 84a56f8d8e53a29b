// Helpers of the picture checks: the packaged name lists, PNG files and atlases as the game
// reads them (pages + frame rectangles), and whole frames cut back out of their page.
#pragma once

#include <plist/plist++.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pictures_check {

inline std::string assetsDir() { return KOLIRAMA_ASSETS_DIR; }

inline std::vector<std::string> readNames(const std::string& list) {
    std::ifstream in(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/names/" + list);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

inline std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // straight RGBA, rows top to bottom
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
    unsigned char alpha(int x, int y) const { return at(x, y)[3]; }
};

inline std::optional<Png> loadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Png out;
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

struct Frame {
    std::string page;                // the page's file: the atlas's "texture" or the frame's own
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the page
    int ow = 0, oh = 0;              // full size of the picture
    int ox = 0, oy = 0;              // where the rectangle sits in the full picture
};

struct Atlas {
    std::string texture;  // the first page
    std::map<std::string, Frame> frames;
    std::map<std::string, Png> pages;  // by file name
};

// Atlases are read once per test run; a missing or broken one is nothing. `folder` is "atlases",
// or "2x/atlases" for the set drawn at twice the size.
inline const Atlas* loadAtlas(const std::string& name, const std::string& folder = "atlases") {
    static std::map<std::string, std::optional<Atlas>> cache;
    const std::string dir = assetsDir() + "/" + folder + "/";
    if (auto it = cache.find(dir + name); it != cache.end()) {
        return it->second ? &*it->second : nullptr;
    }
    std::optional<Atlas>& slot = cache[dir + name];
    auto xml = readText(dir + name + ".plist");
    std::unique_ptr<PList::Structure> root(xml ? PList::Structure::FromXml(*xml) : nullptr);
    auto* dict = dynamic_cast<PList::Dictionary*>(root.get());
    if (!dict) {
        return nullptr;
    }
    Atlas atlas;
    auto tex = dict->Find("texture");
    auto frames = dict->Find("frames");
    if (tex == dict->End() || frames == dict->End()) {
        return nullptr;
    }
    auto* texName = dynamic_cast<PList::String*>(tex->second);
    auto* frameDict = dynamic_cast<PList::Dictionary*>(frames->second);
    if (!texName || !frameDict) {
        return nullptr;
    }
    atlas.texture = texName->GetValue();
    for (auto it = frameDict->Begin(); it != frameDict->End(); ++it) {
        auto* f = dynamic_cast<PList::Dictionary*>(it->second);
        if (!f) {
            return nullptr;
        }
        auto get = [&](const char* key) -> int {
            auto v = f->Find(key);
            auto* i = v != f->End() ? dynamic_cast<PList::Integer*>(v->second) : nullptr;
            return i ? static_cast<int>(static_cast<int64_t>(i->GetValue())) : -1;
        };
        auto own = f->Find("texture");
        auto* ownName = own != f->End() ? dynamic_cast<PList::String*>(own->second) : nullptr;
        const std::string page = ownName ? ownName->GetValue() : atlas.texture;
        atlas.frames[it->first] = {page,      get("x"),  get("y"),  get("w"), get("h"),
                                   get("ow"), get("oh"), get("ox"), get("oy")};
        if (!atlas.pages.count(page)) {
            auto png = loadPng(dir + page);
            if (!png) {
                return nullptr;
            }
            atlas.pages[page] = std::move(*png);
        }
    }
    slot = std::move(atlas);
    return &*slot;
}

// The frame at its full size, transparent around the packed rectangle.
inline Png frameImage(const Atlas& atlas, const Frame& f) {
    Png out;
    out.w = f.ow;
    out.h = f.oh;
    out.rgba.assign(static_cast<size_t>(f.ow) * f.oh * 4, 0);
    for (int row = 0; row < f.h; ++row) {
        std::memcpy(&out.rgba[(static_cast<size_t>(f.oy + row) * f.ow + f.ox) * 4],
                    atlas.pages.at(f.page).at(f.x, f.y + row), static_cast<size_t>(f.w) * 4);
    }
    return out;
}

inline const char* const kAtlases[] = {"Graphics", "stamps", "Settings"};

// The frame of this name in whichever atlas holds it, with that atlas.
inline std::optional<std::pair<const Atlas*, Frame>> findFrame(const std::string& name) {
    for (const char* a : kAtlases) {
        if (const Atlas* atlas = loadAtlas(a)) {
            if (auto it = atlas->frames.find(name); it != atlas->frames.end()) {
                return std::make_pair(atlas, it->second);
            }
        }
    }
    return std::nullopt;
}

}  // namespace pictures_check
