// The screenshot tour played with the assets in one zip archive, laid out as an Android package
// keeps them (in "assets/", beside files of its own), gives the same trace as from the folder.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "headless_run.h"

namespace {

namespace fs = std::filesystem;
using headlesstest::headless;
using headlesstest::makeTempDir;

// Every file of the folder under "assets/" in a new archive, and one file outside it.
void zipAssets(const fs::path& folder, const std::string& archive) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr) << error;
    static const char manifest[] = "<manifest/>";
    zip_file_add(zip, "AndroidManifest.xml", zip_source_buffer(zip, manifest, sizeof manifest - 1, 0), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = "assets/" + fs::relative(entry.path(), folder).generic_string();
        zip_source_t* source = zip_source_file(zip, entry.path().c_str(), 0, -1);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, 0), 0) << name;
    }
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

TEST(HeadlessZipAssets, TheTourPlaysTheSameFromOneZipArchiveAsFromTheFolder) {
    const std::string dir = makeTempDir("kolirama-zip");
    const std::string archive = dir + "/kolirama.zip";
    zipAssets(KOLIRAMA_ASSETS_DIR, archive);

    const std::string script = headlesstest::tourScript();

    const std::vector<std::string> args = {"--seed", "3", "--window", "960x540"};
    auto with = [&](const std::string& assets) {
        auto a = args;
        a.insert(a.end(), {"--assets", assets});
        return headless(a, script);
    };
    const auto folder = with(KOLIRAMA_ASSETS_DIR);
    const auto zipped = with(archive);
    EXPECT_EQ(zipped.status, 0) << zipped.errors;
    EXPECT_TRUE(zipped.has(R"("ev":"scene","name":"GameLayer")"));
    EXPECT_TRUE(zipped.has(R"("ev":"effect")"));
    for (const char* missing : {"cannot read", "no such", "not loaded", "cannot open"})
        EXPECT_FALSE(zipped.has(missing)) << missing;
    EXPECT_EQ(zipped.trace, folder.trace);

    fs::remove_all(dir);
}

}  // namespace
