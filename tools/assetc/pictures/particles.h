// The particle step: checks and copies the particle definitions and renders their textures.
#pragma once

#include <filesystem>

namespace pictures {

bool buildParticles(const std::filesystem::path& src, const std::filesystem::path& out,
                    const std::filesystem::path& cache);

}  // namespace pictures
