// The asset folder and whole-file reads. Asset names come from data files, so a name that could
// step out of its folder is refused.
#include "engine/platform/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string& root() {
    static std::string dir = "assets";
    return dir;
}

}  // namespace

void setAssetRoot(const std::string& dir) { root() = dir; }

const std::string& assetRoot() { return root(); }

std::optional<std::string> assetPath(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return std::nullopt;
    return root() + "/" + folder + "/" + name;
}

std::optional<std::string> readFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

}  // namespace engine
