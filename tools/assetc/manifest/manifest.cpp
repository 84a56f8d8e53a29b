// Writes MANIFEST: every packaged file below the asset folder with its size and a content hash
// (the tools' 64-bit FNV-1a), sorted by path. The review folder is not packaged and not listed. The file is
// rewritten only when its contents change, so a no-op build leaves it untouched.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetc/common/content_hash.h"
#include "tools/assetc/common/files.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: manifest ASSET_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), root).generic_string();
        if (rel == "MANIFEST" || rel.rfind("review/", 0) == 0 || rel.rfind(".", 0) == 0) continue;
        if (rel.find("/.") != std::string::npos) continue;  // tools' caches and stamps
        paths.push_back(rel);
    }
    std::sort(paths.begin(), paths.end());

    std::ostringstream out;
    std::uintmax_t total = 0;
    for (const auto& rel : paths) {
        const std::string bytes = assetc::readFile(root / rel).value_or("");
        total += bytes.size();
        char line[64];
        std::snprintf(line, sizeof line, "%10zu %s ", bytes.size(),
                      assetc::ContentHash().add(bytes).hex().c_str());
        out << line << rel << '\n';
    }
    if (!assetc::writeFileIfChanged(root / "MANIFEST", out.str())) return 1;
    std::printf("assets: %zu files, %.1f MB\n", paths.size(), total / 1e6);
    return 0;
}
