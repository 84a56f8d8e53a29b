// The packaged assets and the user's files. Every read of a packaged file (the text table,
// pictures, atlases, particles, fonts, sounds) goes through the asset source: a folder on the
// desktop, or one zip archive, as an Android package is one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // A file by its path inside the assets ("images/bg.png", "kolirama.j"); nullopt if it is
    // missing, cannot be read, or holds more than `most` bytes (with a line).
    virtual std::optional<std::string> read(const std::string& path, std::size_t most) = 0;
    virtual bool exists(const std::string& path) = 0;
};

// The assets in a folder holding kolirama.j, images/, atlases/, particles/, sounds/, fonts/.
std::unique_ptr<AssetSource> folderAssets(const std::string& dir);
// The assets in a zip archive: at its top, or in the folder of the archive that holds kolirama.j
// (an Android package keeps them in "assets/"). Null and `error` set if the archive cannot be
// opened.
std::unique_ptr<AssetSource> zipAssets(const std::string& file, std::string& error);

// Reads the assets from a folder, or from a zip archive when `root` names a ".zip" or ".apk" file.
// An archive that cannot be opened is logged and reads as empty.
void setAssetRoot(const std::string& root);
const std::string& assetRoot();
// Why `root` holds no assets to read (a missing or unreadable folder, an archive that does not
// open, no kolirama.j in it); empty when it holds them.
std::string assetRootProblem(const std::string& root);
// folder/name from the assets (folder may be empty), refusing names that could leave the folder
// ("..", "/"), which data files could otherwise ask for, and files larger than their kind may be
// (fonts 32 MiB; sounds, pictures and atlases 16 MiB; the text table and particles 4 MiB: far
// above the game's own, so a damaged or hostile package cannot make one file cost hundreds of MiB).
std::optional<std::string> readAsset(const std::string& folder, const std::string& name);
bool assetExists(const std::string& folder, const std::string& name);
// Where folder/name is, for log lines ("build/assets/images/bg.png", "game.zip/images/bg.png").
std::string assetLabel(const std::string& folder, const std::string& name);

// A whole file as bytes; nullopt if it cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Replaces the file at `path` by `bytes` so that a crash or a power cut leaves the old file or the
// new one, never half of one: a temporary file of its own beside it ("NAME.tmp.PID.N", created
// fresh, never one someone put there), synced, renamed over the old one, the folder synced.
// False, with the reason in `error`, when it fails; the old file is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace engine
