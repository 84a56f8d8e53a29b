// Scratch-then-rename file writing.
#include "tools/assetc/common/files.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetc {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path scratchPathFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    fs::path scratch = target;
    // For "a.png" in process 42 the first name is "a.png.42.0.part". Staying in the target's
    // folder keeps the later rename within one file system.
    scratch += "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".part";
    return scratch;
}

bool writeFile(const fs::path& path, const std::string& content) {
    std::error_code ec;
    // The error is not looked at here; without the folder, opening the scratch file fails and is
    // reported below.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path scratch = scratchPathFor(path);
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", scratch.c_str());
            fs::remove(scratch, ec);
            return false;
        }
    }
    // On POSIX this replaces an existing target in one step, so readers see the old file or the
    // new one.
    fs::rename(scratch, path, ec);
    if (ec) {
        std::fprintf(stderr, "cannot move %s into place: %s\n", path.c_str(), ec.message().c_str());
        fs::remove(scratch, ec);
        return false;
    }
    return true;
}

bool writeFileIfChanged(const fs::path& path, const std::string& content) {
    if (auto old = readFile(path); old && *old == content) return true;
    return writeFile(path, content);
}

}  // namespace assetc
