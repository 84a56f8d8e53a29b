// Small file helpers shared by the picture commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pictures {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path);
bool writeFile(const fs::path& path, const std::string& content);
// Leaves the file (and its time stamp) alone when it already holds exactly this content,
// so that later build steps see nothing new.
bool writeFileIfChanged(const fs::path& path, const std::string& content);

// Every "*.svg" directly inside the folder, sorted by name; a missing folder is empty.
std::vector<fs::path> svgFilesIn(const fs::path& dir);

uint64_t hashBytes(const std::string& bytes, uint64_t seed = 1469598103934665603ull);
std::string hex(uint64_t value);

// A fingerprint of this program itself: a rebuilt tool renders everything afresh.
uint64_t toolFingerprint();

}  // namespace pictures
