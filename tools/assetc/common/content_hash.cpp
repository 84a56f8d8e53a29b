// Whole-file hashing for cache keys.
#include "content_hash.hpp"

#include <fstream>
#include <iterator>

namespace assetc {

std::string hashFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ContentHash().add(bytes).hex();
}

}  // namespace assetc
