// The assets inside one zip archive, read with libzip. The archive stays open for the run; each
// read inflates one entry whole (libzip checks its CRC).
#include <zip.h>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr const char* kMarker = "kolirama.j";     // the file that shows where the assets begin
constexpr zip_uint64_t kMaxEntry = 256ull << 20;  // far above any packaged file

class ZipAssets : public AssetSource {
  public:
    ZipAssets(zip_t* archive, std::string prefix) : archive_(archive), prefix_(std::move(prefix)) {}
    ~ZipAssets() override { zip_discard(archive_); }

    std::optional<std::string> read(const std::string& path) override {
        const std::string name = prefix_ + path;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // A damaged directory could claim any size; no packaged file comes near this.
        if (stat.size > kMaxEntry) {
            warn("assets: %s claims %llu bytes in the archive; not read", name.c_str(),
                 static_cast<unsigned long long>(stat.size));
            return std::nullopt;
        }
        zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
        if (!file) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
        // Reading past the end lets libzip compare the checksum of what was inflated.
        char past = 0;
        const bool ok = got == static_cast<zip_int64_t>(bytes.size()) && zip_fread(file, &past, 1) == 0;
        if (!ok) warn("assets: %s is damaged in the archive: %s", name.c_str(), zip_file_strerror(file));
        zip_fclose(file);
        if (!ok) return std::nullopt;
        return bytes;
    }

    bool exists(const std::string& path) override {
        return zip_name_locate(archive_, (prefix_ + path).c_str(), 0) >= 0;
    }

  private:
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
