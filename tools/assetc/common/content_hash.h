// A small stable hash (FNV-1a, 64 bit) for the build caches and the manifest: equal inputs give
// equal keys on every machine and every run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace assetc {

class ContentHash {
  public:
    ContentHash& add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            value_ ^= c;
            value_ *= 0x100000001b3ull;
        }
        value_ ^= 0xff;  // a separator, so ("ab","c") and ("a","bc") differ
        value_ *= 0x100000001b3ull;
        return *this;
    }
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

  private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// Hash of a whole file's bytes (empty string if it cannot be read).
std::string hashFile(const std::string& path);

// Hash of the running tool itself, part of every cache key: a rebuilt tool makes everything afresh.
const std::string& thisProgramHash();

}  // namespace assetc
