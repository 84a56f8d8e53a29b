// The assets inside one zip archive, read with libzip. The archive stays open for the run; each
// read inflates one entry whole (libzip checks its CRC).
#include <zip.h>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr const char* kMarker = "kolirama.j";  // the file that shows where the assets begin

class ZipAssets : public AssetSource {
  public:
    ZipAssets(zip_t* archive, std::string prefix) : archive_(archive), prefix_(std::move(prefix)) {}
    ~ZipAssets() override { zip_discard(archive_); }

    // What the entry really holds is read, a piece at a time: its claimed size is only a hint,
    // and a damaged directory could claim any.
    std::optional<std::string> read(const std::string& path, std::size_t most) override {
        const std::string name = prefix_ + path;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, name.c_str(), 0, &stat) != 0) return std::nullopt;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > most) return tooLarge(name, stat.size);
        zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
        if (!file) return std::nullopt;
        std::string bytes;
        char piece[64 * 1024];
        zip_int64_t got = 0;
        // Reading to the end lets libzip compare the checksum of what was inflated.
        while ((got = zip_fread(file, piece, sizeof piece)) > 0) {
            if (bytes.size() + static_cast<std::size_t>(got) > most) {
                zip_fclose(file);
                return tooLarge(name, bytes.size() + static_cast<std::size_t>(got));
            }
            bytes.append(piece, static_cast<std::size_t>(got));
        }
        const bool ok = got == 0;
        if (!ok) warn("assets: %s is damaged in the archive: %s", name.c_str(), zip_file_strerror(file));
        zip_fclose(file);
        if (!ok) return std::nullopt;
        return bytes;
    }

    bool exists(const std::string& path) override {
        return zip_name_locate(archive_, (prefix_ + path).c_str(), 0) >= 0;
    }

  private:
    static std::optional<std::string> tooLarge(const std::string& name, zip_uint64_t size) {
        warn("assets: %s holds %llu bytes or more in the archive, more than such a file may hold; not read",
             name.c_str(), static_cast<unsigned long long>(size));
        return std::nullopt;
    }

    zip_t* archive_;
    std::string prefix_;  // "" or the folder holding the assets, with its "/"
};

// The folder of the archive that holds the marker, the one nearest the top; nullopt if none does.
std::optional<std::string> assetFolder(zip_t* archive) {
    std::optional<std::string> best;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        const std::string entry = name;
        const std::string marker = kMarker;
        if (entry != marker && !entry.ends_with("/" + marker)) continue;
        const std::string folder = entry.substr(0, entry.size() - marker.size());
        if (!best || folder.size() < best->size()) best = folder;
    }
    return best;
}

}  // namespace

std::unique_ptr<AssetSource> zipAssets(const std::string& file, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return nullptr;
    }
    auto folder = assetFolder(archive);
    if (!folder) {
        warn("assets: %s holds no %s; reading it from the archive's top", file.c_str(), kMarker);
        folder = "";
    }
    return std::make_unique<ZipAssets>(archive, *folder);
}

}  // namespace engine
