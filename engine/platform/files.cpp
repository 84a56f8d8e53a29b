// The asset source of the run, the folder source and whole-file reads.
#include "engine/platform/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/log.h"

namespace engine {

namespace {

// Answers asset lookups from one shared source, which setAssetRoot switches between a folder and
// an archive. readAsset and assetExists first join folder and name into a path, refusing unfit
// names, and then ask that source; reads also carry a size limit chosen by folder.
// assetRootProblem tries a root through a source of its own, so the shared one stays as it is.
class FolderAssets : public AssetSource {
  public:
    explicit FolderAssets(std::string dir) : dir_(std::move(dir)) {}
    std::optional<std::string> read(const std::string& path, std::size_t most) override {
        const std::string file = dir_ + "/" + path;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        // For a missing file the size call fails and returns the largest value, so without the ec
        // test it would be reported as too big; readFile turns it into a plain nullopt.
        if (!ec && size > most) {
            warn("assets: %s is %ju bytes, more than such a file may hold; not read", file.c_str(), size);
            return std::nullopt;
        }
        return readFile(file);
    }
    bool exists(const std::string& path) override {
        std::error_code ec;
        return std::filesystem::is_regular_file(dir_ + "/" + path, ec);
    }

  private:
    std::string dir_;
};

// An archive that could not be opened: every asset is missing.
class NoAssets : public AssetSource {
  public:
    std::optional<std::string> read(const std::string&, std::size_t) override { return std::nullopt; }
    bool exists(const std::string&) override { return false; }
};

struct Assets {
    std::string root = "assets";
    std::unique_ptr<AssetSource> source = folderAssets("assets");
};

// Never destroyed: the director still takes its last scene off the stage while the program ends,
// and that scene may ask for a sound after the statics made later than it are gone.
Assets& assets() {
    static Assets* a = new Assets;
    return *a;
}

// Goes by the name alone, and case counts: "game.zip" is an archive, "game.ZIP" is not.
bool isArchive(const std::string& root) {
    const std::string ext = std::filesystem::path(root).extension().string();
    return ext == ".zip" || ext == ".apk";
}

std::optional<std::string> assetName(const std::string& folder, const std::string& name) {
    // The explicit length 3 puts the NUL into the set; a string built from the bare literal would
    // end before it. "a/b" and ".." are refused, while "..a" passes.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return std::nullopt;
    return folder.empty() ? name : folder + "/" + name;
}

// The most bytes a packaged file of this folder may hold.
std::size_t mostBytes(const std::string& folder) {
    if (folder == "fonts") return 32u << 20;  // a whole CJK font collection is some 20 MiB
    if (folder == "sounds" || folder == "images" || folder == "atlases") return 16u << 20;
    return 4u << 20;  // the text table, particles
}

}  // namespace

std::unique_ptr<AssetSource> folderAssets(const std::string& dir) {
    return std::make_unique<FolderAssets>(dir);
}

void setAssetRoot(const std::string& root) {
    Assets& a = assets();
    a.root = root;
    if (!isArchive(root)) {
        a.source = folderAssets(root);
        return;
    }
    std::string error;
    // A failed open leaves the shared source null, so NoAssets must replace it below: the lookups
    // use the source without a null check.
    a.source = zipAssets(root, error);
    if (!a.source) {
        warn("cannot read the assets from %s: %s", root.c_str(), error.c_str());
        a.source = std::make_unique<NoAssets>();
    }
}

const std::string& assetRoot() { return assets().root; }

std::string assetRootProblem(const std::string& root) {
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return "no assets at " + root + ": no such folder or archive";
    std::unique_ptr<AssetSource> source;
    if (std::filesystem::is_directory(root, ec)) {
        source = folderAssets(root);
    } else if (isArchive(root)) {
        std::string error;
        source = zipAssets(root, error);
        if (!source) return "cannot read the assets from " + root + ": " + error;
    } else {
        return "no assets at " + root + ": neither a folder nor a .zip archive";
    }
    // Reading, rather than asking exists(), also catches a file that is there but unreadable or
    // above 4 MiB, the limit for an empty folder name.
    if (!source->read("kolirama.j", mostBytes("")))
        return "no assets at " + root + ": no readable kolirama.j in it";
    return {};
}

std::optional<std::string> readAsset(const std::string& folder, const std::string& name) {
    const auto path = assetName(folder, name);
    return path ? assets().source->read(*path, mostBytes(folder)) : std::nullopt;
}

bool assetExists(const std::string& folder, const std::string& name) {
    const auto path = assetName(folder, name);
    return path && assets().source->exists(*path);
}

// Only builds text and checks nothing, so a name that readAsset refuses can still be logged.
std::string assetLabel(const std::string& folder, const std::string& name) {
    return assetRoot() + "/" + (folder.empty() ? name : folder + "/" + name);
}

std::optional<std::string> readFile(const std::string& path) {
    std::error_code ec;
    // On Linux a directory can be opened as a stream and fails only when read, so anything but a
    // regular file is turned away first.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets failbit on bytes, which is not consulted, so it gives an empty string
    // rather than nullopt.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

}  // namespace engine
