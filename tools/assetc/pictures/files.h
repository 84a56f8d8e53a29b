// Small file helpers of the picture commands: the asset tools' file writing, and the listing of
// drawings.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetc/common/files.h"

namespace pictures {

namespace fs = std::filesystem;

using assetc::readFile;
using assetc::scratchPathFor;
using assetc::writeFile;
using assetc::writeFileIfChanged;

// Every "*.svg" directly inside the folder, sorted by name; a missing folder is empty.
std::vector<fs::path> svgFilesIn(const fs::path& dir);

}  // namespace pictures
