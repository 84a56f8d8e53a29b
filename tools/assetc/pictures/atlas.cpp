// Trims each frame to its painted pixels, packs the trimmed rectangles page by page and records,
// per frame, where it lies on its page and where the trimmed part sits inside the full picture
// (ow/oh/ox/oy), so the game sees every frame at its full size and an outline and its fill stay
// aligned. A frame off the atlas's own page names its page in its own "texture".
#include "tools/assetc/pictures/atlas.h"

#include <fnmatch.h>
#include <plist/plist++.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "tools/assetc/pictures/files.h"
#include "tools/assetc/pictures/packer.h"

namespace pictures {

std::vector<Frame> framesOf(const std::vector<Picture>& pictures) {
    std::vector<Frame> frames;
    for (const auto& p : pictures) {
        frames.push_back({p.name + ".png", p.name, &p.picture, opaqueBounds(p.picture)});
        if (p.fill) {
            frames.push_back({"f-" + p.name + ".png", p.name, &*p.fill, opaqueBounds(*p.fill)});
        }
    }
    return frames;
}

std::vector<Frame> scaledFrames(const std::vector<Picture>& scaled, const std::vector<Frame>& plain,
                                int scale) {
    std::map<std::string, Rect> trims;
    for (const auto& f : plain) {
        trims[f.name] = {f.trim.x * scale, f.trim.y * scale, f.trim.w * scale, f.trim.h * scale};
    }
    std::vector<Frame> frames;
    auto add = [&](const std::string& name, const std::string& picture, const Image& image) {
        auto it = trims.find(name);
        if (it == trims.end() || it->second.x + it->second.w > image.width ||
            it->second.y + it->second.h > image.height) {
            std::fprintf(stderr, "pictures: %s at %dx has no frame of its own size to follow; left out\n",
                         name.c_str(), scale);
            return;
        }
        frames.push_back({name, picture, &image, it->second});
    };
    for (const auto& p : scaled) {
        add(p.name + ".png", p.name, p.picture);
        if (p.fill) {
            add("f-" + p.name + ".png", p.name, *p.fill);
        }
    }
    return frames;
}

std::vector<PageRule> readPageRules(const std::string& text, const std::string& file) {
    std::vector<PageRule> rules;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        PageRule rule;
        if (!(words >> rule.page)) {
            continue;
        }
        for (std::string pattern; words >> pattern;) {
            rule.patterns.push_back(pattern);
        }
        const bool plainName =
            rule.page.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
        if (rule.patterns.empty() || !plainName) {
            std::fprintf(
                stderr,
                "pictures: %s:%d: left out: a page needs a plain name (a-z, 0-9, -) and its pictures\n",
                file.c_str(), number);
            continue;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

namespace {

// The page of a picture: the first rule naming it, or the atlas's own ("").
std::string pageOf(const std::string& picture, const std::vector<PageRule>& rules) {
    for (const auto& rule : rules) {
        for (const auto& pattern : rule.patterns) {
            if (fnmatch(pattern.c_str(), picture.c_str(), 0) == 0) {
                return rule.page;
            }
        }
    }
    return "";
}

// The pixel of a picture farthest from its transparent parts (and its edges), from its top-left:
// where a mark put on the picture stands on its paint. Two chamfer passes over the alpha mask.
std::pair<int, int> innermost(const Image& image) {
    const int w = image.width, h = image.height;
    std::vector<float> d(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d[static_cast<size_t>(y) * w + x] = image.pixel(x, y)[3] > 127 ? 1e9f : 0;
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : d[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& c = d[static_cast<size_t>(y) * w + x];
            c = std::min({c, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1.414f,
                          at(x + 1, y - 1) + 1.414f});
        }
    std::pair<int, int> best{w / 2, h / 2};
    float deepest = 0;
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& c = d[static_cast<size_t>(y) * w + x];
            c = std::min({c, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1.414f,
                          at(x - 1, y + 1) + 1.414f});
            if (c >= deepest) {
                deepest = c;
                best = {x, y};
            }
        }
    return best;
}

// Packs the frames `which` of `frames` onto one page written as <outDir>/<file>, adding each
// frame's entry to `framesDict` (with its page when that is not the atlas's own).
bool writePage(const std::string& file, bool own, const std::vector<Frame>& frames,
               const std::vector<size_t>& which, PList::Dictionary& framesDict,
               const std::filesystem::path& outDir) {
    std::vector<Rect> sizes;
    for (size_t i : which) {
        sizes.push_back({0, 0, frames[i].trim.w, frames[i].trim.h});
    }
    auto page = packShelves(sizes);
    if (!page) {
        std::fprintf(stderr, "pictures: the frames of %s do not fit on one 4096x4096 page\n", file.c_str());
        return false;
    }
    Image pageImage(page->width, page->height);
    for (size_t k = 0; k < which.size(); ++k) {
        const Frame& f = frames[which[k]];
        const Rect& t = f.trim;
        const Rect& at = page->places[k];
        blit(pageImage, crop(*f.image, t), at.x, at.y);
        PList::Dictionary d;
        d.Set("x", PList::Integer(static_cast<uint64_t>(at.x)));
        d.Set("y", PList::Integer(static_cast<uint64_t>(at.y)));
        d.Set("w", PList::Integer(static_cast<uint64_t>(at.w)));
        d.Set("h", PList::Integer(static_cast<uint64_t>(at.h)));
        d.Set("ow", PList::Integer(static_cast<uint64_t>(f.image->width)));
        d.Set("oh", PList::Integer(static_cast<uint64_t>(f.image->height)));
        d.Set("ox", PList::Integer(static_cast<uint64_t>(t.x)));
        d.Set("oy", PList::Integer(static_cast<uint64_t>(t.y)));
        const auto [ix, iy] = innermost(*f.image);
        d.Set("ix", PList::Integer(static_cast<uint64_t>(ix)));
        d.Set("iy", PList::Integer(static_cast<uint64_t>(iy)));
        if (!own) {
            d.Set("texture", PList::String(file));
        }
        framesDict.Set(f.name, d);
    }
    std::printf("pictures: %s: %zu frames on a %dx%d page\n", file.c_str(), which.size(), page->width,
                page->height);
    return writePackagedPng(outDir / file, pageImage);
}

}  // namespace

bool writeAtlas(const std::string& atlas, const std::vector<Frame>& frames,
                const std::vector<PageRule>& rules, const std::filesystem::path& outDir) {
    std::map<std::string, std::vector<size_t>> pages;  // "" is the atlas's own page
    for (const auto& rule : rules) {
        pages[rule.page];
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        pages[pageOf(frames[i].picture, rules)].push_back(i);
    }
    if (pages[""].empty()) {
        std::fprintf(stderr,
                     "pictures: %s: every picture went to a page of its own; its first page is empty\n",
                     atlas.c_str());
        return false;
    }

    std::filesystem::create_directories(outDir);
    PList::Dictionary framesDict;
    std::set<std::filesystem::path> made;
    bool ok = true;
    for (const auto& [page, which] : pages) {
        const std::string file = page.empty() ? atlas + ".png" : atlas + "-" + page + ".png";
        if (which.empty()) {
            std::fprintf(stderr, "pictures: %s: no picture goes on the page %s\n", atlas.c_str(),
                         page.c_str());
            continue;
        }
        ok = writePage(file, page.empty(), frames, which, framesDict, outDir) && ok;
        made.insert(outDir / file);
    }
    // A page an earlier table made and this one does not would be packaged for nothing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(outDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(atlas + "-") && entry.path().extension() == ".png" &&
            !made.count(entry.path())) {
            std::printf("pictures: %s: removing the page %s, no rule makes it any more\n", atlas.c_str(),
                        name.c_str());
            std::filesystem::remove(entry.path(), ec);
        }
    }
    PList::Dictionary root;
    root.Set("texture", PList::String(atlas + ".png"));
    root.Set("frames", framesDict);
    return ok && writeFile(outDir / (atlas + ".plist"), root.ToXml());
}

}  // namespace pictures
