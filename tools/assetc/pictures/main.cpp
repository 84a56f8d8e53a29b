// kolirama_pictures: the picture step of the asset pipeline.
//   generate TEMPLATES OUT STAMP                      picture families from templates into OUT/<dest>/
//   atlas NAME OUT OUT2X CACHE REVIEW [--pages TABLE] SRC...
//                                                     an atlas's pages + plist from the SVGs of SRC folders
//   images OUT OUT2X CACHE REVIEW SRC...              loose images, one PNG each
//   particles SRC OUT OUT2X CACHE                     particle definitions and their textures
// Every picture is also drawn at twice its size into OUT2X, for screens on which one unit of the
// game covers more than one pixel and a half (the game picks the set by the window's scale).
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tools/assetc/pictures/atlas.h"
#include "tools/assetc/pictures/contact_sheet.h"
#include "tools/assetc/pictures/files.h"
#include "tools/assetc/pictures/generator.h"
#include "tools/assetc/pictures/particles.h"
#include "tools/assetc/pictures/render_cache.h"

using namespace pictures;

namespace {

// The folders a step writes into: the pictures at their own size, and at twice it.
struct Outputs {
    fs::path plain, dense;
};

std::vector<fs::path> dirsFrom(int argc, char** argv, int first) {
    std::vector<fs::path> dirs;
    for (int i = first; i < argc; ++i) {
        dirs.emplace_back(argv[i]);
    }
    return dirs;
}

int runAtlas(const std::string& name, const Outputs& out, const fs::path& cache, const fs::path& review,
             const std::string& pagesTable, const std::vector<fs::path>& dirs) {
    std::vector<PageRule> rules;
    if (!pagesTable.empty()) {
        const auto text = readFile(pagesTable);
        if (!text) {
            std::fprintf(stderr, "pictures: cannot read the pages table %s\n", pagesTable.c_str());
            return 1;
        }
        rules = readPageRules(*text, pagesTable);
    }
    const auto sources = collectSources(dirs);
    const auto pictures = renderAll(sources, cache, defaultThreads());
    const auto frames = framesOf(pictures);
    bool ok = writeAtlas(name, frames, rules, out.plain);
    writeContactSheet(review, name + ".plist", pictures);
    const auto dense = renderAll(sources, cache, defaultThreads(), 2);
    ok = writeAtlas(name, scaledFrames(dense, frames, 2), rules, out.dense) && ok;
    return ok ? 0 : 1;
}

// Writes each picture (and its fill) as its own file into `out`; `cache` is the folder of their
// renders.
void writeImages(const fs::path& out, const fs::path& cache, const std::vector<Picture>& pictures) {
    fs::create_directories(out);
    size_t written = 0;
    for (const auto& p : pictures) {
        // Only pictures whose drawing changed are encoded again.
        const fs::path marker = cache / (p.name + ".written");
        const fs::path file = out / (p.name + ".png");
        const auto key = readFile(cache / (p.name + ".key"));
        if (key && fs::exists(file) && readFile(marker) == key) {
            continue;
        }
        bool ok = writePackagedPng(file, p.picture);
        if (p.fill) {
            ok = writePackagedPng(out / ("f-" + p.name + ".png"), *p.fill) && ok;
        }
        if (ok && key) {
            writeFile(marker, *key);
        }
        ++written;
    }
    // The folder holds only what this step makes: a picture whose drawing is gone goes too.
    std::set<fs::path> made;
    for (const auto& p : pictures) {
        made.insert(out / (p.name + ".png"));
        if (p.fill) {
            made.insert(out / ("f-" + p.name + ".png"));
        }
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        if (entry.path().extension() == ".png" && !made.count(entry.path())) {
            std::printf("pictures: images: removing %s, no drawing makes it any more\n",
                        entry.path().c_str());
            fs::remove(entry.path(), ec);
        }
    }
    std::printf("pictures: images: %zu pictures, %zu written into %s\n", pictures.size(), written,
                out.c_str());
}

int runImages(const Outputs& out, const fs::path& cache, const fs::path& review,
              const std::vector<fs::path>& dirs) {
    const auto sources = collectSources(dirs);
    const auto pictures = renderAll(sources, cache, defaultThreads());
    writeImages(out.plain, cache, pictures);
    writeContactSheet(review, "images", pictures);
    writeImages(out.dense, cacheFolder(cache, 2), renderAll(sources, cache, defaultThreads(), 2));
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: kolirama_pictures generate TEMPLATES OUT STAMP\n"
                 "       kolirama_pictures atlas NAME OUT OUT2X CACHE REVIEW [--pages TABLE] SRC...\n"
                 "       kolirama_pictures images OUT OUT2X CACHE REVIEW SRC...\n"
                 "       kolirama_pictures particles SRC OUT OUT2X CACHE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // A broken drawing or table row is logged and left out; the rest is still built, and the
    // asset checks name whatever is missing.
    if (command == "generate" && argc == 5) {
        if (!generateFamilies(argv[2], argv[3], argv[4])) {
            std::fprintf(stderr, "pictures: some family pictures were left out (see above)\n");
        }
        return 0;
    }
    if (command == "atlas" && argc >= 8) {
        const bool paged = std::string(argv[7]) == "--pages";
        if (paged && argc < 10) {
            return usage();
        }
        return runAtlas(argv[2], {argv[3], argv[4]}, argv[5], argv[6], paged ? argv[8] : "",
                        dirsFrom(argc, argv, paged ? 9 : 7));
    }
    if (command == "images" && argc >= 7) {
        return runImages({argv[2], argv[3]}, argv[4], argv[5], dirsFrom(argc, argv, 6));
    }
    if (command == "particles" && argc == 6) {
        if (!buildParticles(argv[2], argv[3], argv[4], argv[5])) {
            std::fprintf(stderr, "pictures: some particle effects were left out (see above)\n");
        }
        return 0;
    }
    return usage();
}
