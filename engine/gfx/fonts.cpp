// Reading fonts/fonts.plist and keeping the SDL_ttf faces open. The chains are read again when the
// asset folder changes (tests use several).
#include "engine/gfx/fonts.h"

#include <SDL_ttf.h>

#include "engine/gfx/plist_read.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

// Callers ask chain() for the faces of a logical font; the first call, or one made after the asset
// root has changed, goes through load(), which rebuilds the tables without opening a font. open()
// then reads and opens faces on demand, so a face listed in several chains has one handle and one
// current pixel size. The returned pointers therefore hold the requested size only until another
// call asks for a different one, and a reload destroys them. Fetch the chain again before
// measuring or drawing instead of storing it.
FontLibrary& FontLibrary::get() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces_)
        if (face->font) TTF_CloseFont(face->font);
}

void FontLibrary::load() {
    // Destroying a FontFace does not close its handle, and SDL_ttf reads from its bytes, so the
    // fonts are closed before the map is cleared.
    for (auto& [key, face] : faces_)
        if (face->font) TTF_CloseFont(face->font);
    faces_.clear();
    chains_.clear();
    reported_.clear();
    // Recorded before anything can fail: a failed load is then not repeated, with its warning, on
    // every chain() call while the root stays the same.
    root_ = assetRoot();
    loaded_ = true;
    usable_ = false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        warn("fonts: SDL_ttf does not start: %s", TTF_GetError());
        return;
    }
    std::string error;
    auto root = plist::readDictionary("fonts", "fonts.plist", error);
    if (!root) {
        warn("fonts: %s; labels stay empty", error.c_str());
        return;
    }
    usable_ = true;
    for (const auto& [font, languages] : plist::entries(root.get())) {
        for (const auto& [language, list] : plist::entries(languages)) {
            auto& chain = chains_[font][language];
            for (plist_t entry : plist::items(list)) {
                const auto file = plist::text(entry, "file");
                if (!file || file->empty()) {
                    warn("fonts: %s/%s has an entry without a usable file", font.c_str(), language.c_str());
                    continue;
                }
                const double faceIndex = plist::number(entry, "index").value_or(0);
                // Written as a negation so that NaN is rejected too; a fraction is cut off below,
                // so 1.7 opens face 1.
                if (!(faceIndex >= 0 && faceIndex < 1000)) {
                    warn("fonts: %s/%s names an impossible face index", font.c_str(), language.c_str());
                    continue;
                }
                const int index = static_cast<int>(faceIndex);
                // The same file and index share one entry. The face lives behind a unique_ptr, so
                // the raw pointers in chains_ stay valid until the next load().
                auto& face = faces_[*file + "#" + std::to_string(index)];
                if (!face)
                    face = std::make_unique<FontFace>(FontFace{.file = *file, .index = index, .bytes = {}});
                chain.push_back(face.get());
            }
        }
    }
}

bool FontLibrary::open(FontFace& face, int pixels) {
    if (face.failed) return false;
    if (!face.font) {
        const std::string label = assetLabel("fonts", face.file);
        const auto bytes = readAsset("fonts", face.file);
        // The bytes must be in the face before SDL wraps them, because SDL_RWFromConstMem does not
        // copy.
        if (bytes) face.bytes = *bytes;
        SDL_RWops* source =
            bytes ? SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size())) : nullptr;
        // The argument 1 hands the source over to SDL_ttf, which closes it even when opening
        // fails.
        face.font = source ? TTF_OpenFontIndexRW(source, 1, pixels, face.index) : nullptr;
        if (!face.font) {
            face.failed = true;
            face.bytes.clear();
            warn("fonts: cannot open %s (face %d): %s", label.c_str(), face.index,
                 bytes ? TTF_GetError() : "the file cannot be read");
            return false;
        }
        face.size = pixels;
    } else if (face.size != pixels) {
        TTF_SetFontSize(face.font, pixels);
        face.size = pixels;
    }
    return true;
}

std::vector<FontFace*> FontLibrary::chain(const std::string& font, const std::string& language, int pixels) {
    if (!loaded_ || root_ != assetRoot()) load();
    std::vector<FontFace*> faces;
    if (!usable_) return faces;  // already said once why
    if (auto f = chains_.find(font); f != chains_.end()) {
        auto l = f->second.find(language);
        // The fallback applies to a language with no entry; one whose listed faces all fail to
        // open does not fall back.
        if (l == f->second.end()) l = f->second.find("en");
        if (l != f->second.end())
            for (FontFace* face : l->second)
                if (open(*face, pixels)) faces.push_back(face);
    }
    if (faces.empty() && !reported_[font + "/" + language]) {
        reported_[font + "/" + language] = true;
        warn("fonts: no usable face for %s in language %s; its labels stay empty", font.c_str(),
             language.c_str());
    }
    return faces;
}

}  // namespace engine
