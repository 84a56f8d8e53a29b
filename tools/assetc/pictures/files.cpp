// File reading/writing, source listing and the content hash behind the render cache.
#include "files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pictures {

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const fs::path& path, const std::string& content) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) {
            std::fprintf(stderr, "pictures: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "pictures: cannot move %s into place: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool writeFileIfChanged(const fs::path& path, const std::string& content) {
    if (auto old = readFile(path); old && *old == content) {
        return true;
    }
    return writeFile(path, content);
}

std::vector<fs::path> svgFilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

uint64_t hashBytes(const std::string& bytes, uint64_t seed) {
    uint64_t h = seed;  // FNV-1a: plenty for telling changed files from unchanged ones
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t value) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

uint64_t toolFingerprint() {
    static const uint64_t fingerprint = [] {
        auto self = readFile("/proc/self/exe");
        return self ? hashBytes(*self) : 0;
    }();
    return fingerprint;
}

}  // namespace pictures
