// A particle definition is an XML property list kept as written; it is only parsed here to catch
// a broken file or a texture that no drawing provides before the game ever sees it.
#include "particles.h"

#include <plist/plist++.h>

#include <cstdio>
#include <memory>
#include <set>

#include "files.h"
#include "render_cache.h"

namespace pictures {

bool buildParticles(const fs::path& src, const fs::path& out, const fs::path& cache) {
    fs::create_directories(out);
    std::set<std::string> textures;
    for (const auto& p : renderAll(collectSources({src}), cache, 1)) {
        if (writePng(out / (p.name + ".png"), p.picture)) {
            textures.insert(p.name + ".png");
        }
    }

    bool ok = true;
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
        ok = writeFileIfChanged(out / label, *xml) && ok;
    }
    return ok;
}

}  // namespace pictures
