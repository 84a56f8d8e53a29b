// The packaged assets as a whole: the manifest matches the files, the package fits its budget, and
// the particle and font files the game names are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = KOLIRAMA_ASSETS_DIR;

// Each line is taken whole, so a name may contain spaces. Blank lines are skipped because an empty
// name would resolve to the folder itself and pass an existence check.
std::vector<std::string> namesIn(const std::string& list) {
    std::ifstream in(fs::path(KOLIRAMA_SOURCE_DIR) / "assets/names" / list);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

TEST(Package, ManifestListsEveryFileWithItsSizeAndFitsTheBudget) {
    std::ifstream in(kAssets / "MANIFEST");
    ASSERT_TRUE(in) << "no MANIFEST in " << kAssets;
    std::uintmax_t total = 0;
    int files = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::uintmax_t size = 0;
        std::string hash, path;
        // Fields are split at whitespace, so a path holds no spaces; the hash is read only to
        // reach the path behind it.
        row >> size >> hash >> path;
        // Fatal, because file_size on the next line throws for a missing file.
        ASSERT_TRUE(fs::exists(kAssets / path)) << path;
        EXPECT_EQ(fs::file_size(kAssets / path), size) << path;
        total += size;
        ++files;
    }
    // An empty or cut-off manifest would pass the loop and the budget, so a minimum row count is
    // needed too.
    EXPECT_GT(files, 1000);
    // Decimal megabytes, limit included: exactly 25,000,000 bytes still passes.
    EXPECT_LE(total, 25'000'000u) << "packaged assets are " << total / 1e6 << " MB";
}

TEST(Package, ParticleFilesAndFontTableArePresent) {
    for (const auto& name : namesIn("particle-files.txt"))
        EXPECT_TRUE(fs::exists(kAssets / "particles" / name)) << name;
    EXPECT_TRUE(fs::exists(kAssets / "fonts/fonts.plist"));
    EXPECT_TRUE(fs::exists(kAssets / "kolirama.j"));
}

}  // namespace
