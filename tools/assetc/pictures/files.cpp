// The listing of drawings in a folder.
#include "tools/assetc/pictures/files.h"

#include <algorithm>

namespace pictures {

// Collects the regular .svg files of a folder and sorts them, because directory iteration has no
// fixed order; a folder that cannot be opened gives none.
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

}  // namespace pictures
