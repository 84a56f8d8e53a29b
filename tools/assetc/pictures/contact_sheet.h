// Review sheets: every picture with its name and size; a picture with a fill is shown with the
// fill tinted in a crayon colour under it, as the game paints it.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/assetc/pictures/render_cache.h"

namespace pictures {

bool writeContactSheet(const std::filesystem::path& file, const std::string& title,
                       const std::vector<Picture>& pictures);

}  // namespace pictures
