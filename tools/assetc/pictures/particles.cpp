// A particle definition is an XML property list kept as written; it is only parsed here to catch
// a broken file or a texture that no drawing provides before the game ever sees it. The output
// folder keeps only what this run made: a broken or removed effect leaves nothing stale behind
// for the checks to mistake for a good one.
#include "tools/assetc/pictures/particles.h"

#include <plist/plist++.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "tools/assetc/pictures/files.h"
#include "tools/assetc/pictures/render_cache.h"

namespace pictures {

bool buildParticles(const fs::path& src, const fs::path& out, const fs::path& out2x, const fs::path& cache) {
    fs::create_directories(out);
    fs::create_directories(out2x);
    const auto sources = collectSources({src});
    std::set<std::string> textures;
    for (const auto& p : renderAll(sources, cache, 1)) {
        if (writePackagedPng(out / (p.name + ".png"), p.picture)) {
            textures.insert(p.name + ".png");
        }
    }
    std::set<std::string> dense;
    for (const auto& p : renderAll(sources, cache, 1, 2)) {
        if (textures.count(p.name + ".png") && writePackagedPng(out2x / (p.name + ".png"), p.picture)) {
            dense.insert(p.name + ".png");
        }
    }

    bool ok = true;
    std::set<std::string> made = textures;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(src, ec)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        const std::string label = entry.path().filename().string();
        auto xml = readFile(entry.path());
        std::unique_ptr<PList::Structure> root(xml ? PList::Structure::FromXml(*xml) : nullptr);
        auto* dict = dynamic_cast<PList::Dictionary*>(root.get());
        if (!dict) {
            std::fprintf(stderr, "pictures: particles %s is not a property list dictionary\n", label.c_str());
            ok = false;
            continue;
        }
        auto texture = dict->Find("texture");
        auto* name = texture != dict->End() ? dynamic_cast<PList::String*>(texture->second) : nullptr;
        if (!name || !textures.count(name->GetValue())) {
            std::fprintf(stderr, "pictures: particles %s names a texture that no drawing provides\n",
                         label.c_str());
            ok = false;
            continue;
        }
        if (writeFileIfChanged(out / label, *xml)) {
            made.insert(label);
        } else {
            ok = false;
        }
    }
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        if (!made.count(entry.path().filename().string())) {
            stale.push_back(entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(out2x, ec)) {
        if (!dense.count(entry.path().filename().string())) {
            stale.push_back(entry.path());
        }
    }
    for (const auto& path : stale) {
        std::printf("pictures: particles: removing %s, no good source makes it now\n", path.c_str());
        fs::remove(path, ec);
    }
    return ok;
}

}  // namespace pictures
