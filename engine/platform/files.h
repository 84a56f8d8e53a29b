// Where packaged assets and the user's data live.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The folder holding kolirama.j, images/, atlases/, particles/, sounds/, fonts/.
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();
// assetRoot()/folder/name, refusing names that could leave the folder ("..", "/").
std::optional<std::string> assetPath(const std::string& folder, const std::string& name);
// A whole file as bytes; nullopt if it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace engine
