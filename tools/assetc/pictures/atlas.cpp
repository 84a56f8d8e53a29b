// Trims each frame to its painted pixels, packs the trimmed rectangles and records, per frame, where
// it lies on the page and where the trimmed part sits inside the full picture (ow/oh/ox/oy), so the
// game sees every frame at its full size and an outline and its fill stay aligned.
#include "atlas.h"

#include <plist/plist++.h>

#include <cstdio>

#include "files.h"
#include "packer.h"

namespace pictures {

std::vector<Frame> framesOf(const std::vector<Picture>& pictures) {
    std::vector<Frame> frames;
    for (const auto& p : pictures) {
        frames.push_back({p.name + ".png", &p.picture});
        if (p.fill) {
            frames.push_back({"f-" + p.name + ".png", &*p.fill});
        }
    }
    return frames;
}

bool writeAtlas(const std::string& atlas, const std::vector<Frame>& frames,
                const std::filesystem::path& outDir) {
    std::vector<Rect> trims;
    std::vector<Rect> sizes;
    for (const auto& f : frames) {
        const Rect t = opaqueBounds(*f.image);
        trims.push_back(t);
        sizes.push_back({0, 0, t.w, t.h});
    }
    auto page = packShelves(sizes);
    if (!page) {
        std::fprintf(stderr, "pictures: the frames of %s do not fit on one 4096x4096 page\n", atlas.c_str());
        return false;
    }

    Image pageImage(page->width, page->height);
    PList::Dictionary framesDict;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Rect& t = trims[i];
        const Rect& at = page->places[i];
        blit(pageImage, crop(*frames[i].image, t), at.x, at.y);
        PList::Dictionary d;
        d.Set("x", PList::Integer(static_cast<uint64_t>(at.x)));
        d.Set("y", PList::Integer(static_cast<uint64_t>(at.y)));
        d.Set("w", PList::Integer(static_cast<uint64_t>(at.w)));
        d.Set("h", PList::Integer(static_cast<uint64_t>(at.h)));
        d.Set("ow", PList::Integer(static_cast<uint64_t>(frames[i].image->width)));
        d.Set("oh", PList::Integer(static_cast<uint64_t>(frames[i].image->height)));
        d.Set("ox", PList::Integer(static_cast<uint64_t>(t.x)));
        d.Set("oy", PList::Integer(static_cast<uint64_t>(t.y)));
        framesDict.Set(frames[i].name, d);
    }
    PList::Dictionary root;
    root.Set("texture", PList::String(atlas + ".png"));
    root.Set("frames", framesDict);

    std::filesystem::create_directories(outDir);
    std::printf("pictures: %s: %zu frames on a %dx%d page\n", atlas.c_str(), frames.size(), page->width,
                page->height);
    return writePng(outDir / (atlas + ".png"), pageImage) &&
           writeFile(outDir / (atlas + ".plist"), root.ToXml());
}

}  // namespace pictures
