// The particle step: checks and copies the particle definitions and renders their textures, into
// `out` and at twice their size into `out2x` (the definitions name them alike).
#pragma once

#include <filesystem>

namespace pictures {

bool buildParticles(const std::filesystem::path& src, const std::filesystem::path& out,
                    const std::filesystem::path& out2x, const std::filesystem::path& cache);

}  // namespace pictures
