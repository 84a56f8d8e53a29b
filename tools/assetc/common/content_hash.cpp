// Whole-file hashing for cache keys.
#include "tools/assetc/common/content_hash.h"

#include "tools/assetc/common/files.h"

namespace assetc {

std::string hashFile(const std::string& path) {
    auto bytes = readFile(path);
    return bytes ? ContentHash().add(*bytes).hex() : "";
}

const std::string& thisProgramHash() {
    // Worked out on the first call and then kept; /proc/self/exe is Linux's link to the running
    // program's own file.
    static const std::string hash = hashFile("/proc/self/exe");
    return hash;
}

}  // namespace assetc
