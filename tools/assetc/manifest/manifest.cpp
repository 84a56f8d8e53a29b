// Writes MANIFEST: every packaged file below the asset folder with its size and a content hash
// (64-bit FNV-1a), sorted by path. The review folder is not packaged and not listed. The file is
// rewritten only when its contents change, so a no-op build leaves it untouched.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
        const std::string bytes = readAll(root / rel);
        total += bytes.size();
        char line[64];
        std::snprintf(line, sizeof line, "%10zu %016llx ", bytes.size(), static_cast<unsigned long long>(fnv1a(bytes)));
        out << line << rel << '\n';
    }
    const std::string text = out.str();
    const fs::path manifest = root / "MANIFEST";
    if (!fs::exists(manifest) || readAll(manifest) != text) {
        std::ofstream(manifest, std::ios::binary) << text;
    }
    std::printf("assets: %zu files, %.1f MB\n", paths.size(), total / 1e6);
    return 0;
}
