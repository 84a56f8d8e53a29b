// Whole-file reading and writing for the asset tools. A file is written to a scratch file beside
// it and renamed into place, so an interrupted build never leaves a half file that looks finished.
// Scratch names carry the process id and a counter: two builds of one tree, or two threads of one
// tool, never share one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace assetc {

std::optional<std::string> readFile(const std::filesystem::path& path);

// A fresh name beside target for writing it before the rename.
std::filesystem::path scratchPathFor(const std::filesystem::path& target);

// Creates the folder if needed; false with a message on stderr when the file cannot be written.
bool writeFile(const std::filesystem::path& path, const std::string& content);

// Leaves the file (and its time stamp) alone when it already holds exactly this content, so that
// later build steps see nothing new.
bool writeFileIfChanged(const std::filesystem::path& path, const std::string& content);

}  // namespace assetc
