// What the fuzz targets share: a scratch asset folder of their own, quiet logs, and the input
// written where the game would read it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gfx/renderer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace fuzz {

// Made once per process and removed at its end; the asset root points at it. Never destroyed, so
// the removal at exit can still read it.
inline const std::filesystem::path& folder() {
    static const std::filesystem::path* dir = [] {
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        std::string pattern = (std::filesystem::temp_directory_path() / "kolirama-fuzz-XXXXXX").string();
        auto* made = new std::filesystem::path(mkdtemp(pattern.data()));
        for (const char* sub : {"images", "atlases", "particles", "fonts", "sounds", "store"})
            std::filesystem::create_directories(*made / sub);
        engine::setAssetRoot(made->string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return made;
    }();
    return *dir;
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void write(const std::string& relative, const std::string& content) {
    std::ofstream(folder() / relative, std::ios::binary | std::ios::trunc) << content;
}

// A white square picture, once per process.
inline void whitePicture(const std::string& relative, int side) {
    engine::Image image;
    image.width = image.height = side;
    image.rgba.assign(static_cast<std::size_t>(side * side * 4), 255);
    engine::savePng((folder() / relative).string(), image);
}

// A face the font chains can name: the system's DejaVu, as the package builds its own from it.
inline void linkSystemFont(const std::string& relative) {
    std::error_code ec;
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder() / relative,
                                    ec);
}

}  // namespace fuzz
