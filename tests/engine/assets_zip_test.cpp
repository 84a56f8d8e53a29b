// The asset sources: a folder and a zip archive answer alike, wherever in the archive the assets
// are; a damaged archive or entry is logged and reads as missing.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// One file at the top, one with a zero byte, and one long enough to compress well. The picture's
// length of 7 is given because a plain C string would end at the zero after "PNG".
const Files kAssets = {{"kolirama.j", R"({"yes":{"en":"Yes"}})"},
                       {"images/bg.png", std::string("\x89PNG\0\1\2", 7)},
                       {"sounds/magic.mp3", std::string(5000, 'm')}};

// Gives each test a temporary directory and collects the lines of the second log sink in warned_.
// The asset root and the sinks are global to the engine, so they are set up and put aside around
// each test.
class AssetSources : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("kolirama-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        before_ = engine::assetRoot();
        engine::setLogSinks(
            {[](const std::string&) {}, [this](const std::string& line) { warned_ += line + "\n"; }});
    }
    void TearDown() override {
        engine::setAssetRoot(before_);
        // The sink from SetUp captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        fs::remove_all(dir_);
    }

    // An archive of the files, each under `prefix`; `stored` keeps them uncompressed.
    std::string archive(const std::string& name, const Files& files, const std::string& prefix = "",
                        bool stored = false) {
        const std::string path = (dir_ / name).string();
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(zip, nullptr);
        for (const auto& [file, bytes] : files) {
            // The source buffer is not copied: libzip reads it during zip_close, so the files
            // passed in must live until then.
            const zip_int64_t at = zip_file_add(zip, (prefix + file).c_str(),
                                                zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
            if (stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
        }
        EXPECT_EQ(zip_close(zip), 0);
        return path;
    }

    // Writes into the same "folder" directory on every call, so a second call in one test would
    // add to the first one's files.
    std::string folder(const Files& files) {
        for (const auto& [file, bytes] : files) {
            fs::create_directories((dir_ / "folder" / file).parent_path());
            std::ofstream(dir_ / "folder" / file, std::ios::binary) << bytes;
        }
        return (dir_ / "folder").string();
    }

    fs::path dir_;
    std::string before_;
    std::string warned_;
};

TEST_F(AssetSources, AFolderAndAnArchiveAnswerAlikeWhereverTheAssetsAreInIt) {
    // Here the table sits under "assets/", beside files that are not assets; the stored archive
    // below uses another prefix, "kolirama/".
    Files apk = {{"AndroidManifest.xml", "<manifest/>"}, {"classes.dex", "dex"}};
    for (const auto& [file, bytes] : kAssets) apk["assets/" + file] = bytes;
    apk["assets/extra/kolirama.j"] = "{}";  // a deeper table does not move the assets
    const struct {
        const char* what;
        std::string root;
    } sources[] = {
        {"a folder", folder(kAssets)},
        {"the assets at the archive's top", archive("top.zip", kAssets)},
        {"an Android package, the assets in assets/", archive("game.apk", apk)},
        {"uncompressed entries", archive("stored.zip", kAssets, "kolirama/", true)},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.what);
        engine::setAssetRoot(s.root);
        for (const auto& [file, bytes] : kAssets) {
            const auto slash = file.rfind('/');
            // For "images/bg.png" this gives "images" and "bg.png". Without a slash the directory
            // is empty, and npos + 1 wraps to 0, so the name is the whole string.
            const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash);
            const std::string name = file.substr(slash + 1);
            EXPECT_EQ(engine::readAsset(dir, name).value_or("?"), bytes) << file;
            EXPECT_TRUE(engine::assetExists(dir, name)) << file;
        }
        EXPECT_FALSE(engine::readAsset("images", "missing.png").has_value());
        EXPECT_FALSE(engine::assetExists("sounds", "missing.mp3"));
        EXPECT_FALSE(engine::assetExists("", "images"));  // a folder is not a file
        // The table does exist one level above images, so this shows that a name cannot climb out
        // of its directory.
        EXPECT_FALSE(engine::readAsset("images", "../kolirama.j").has_value());
        // The label is built from the root alone; a prefix inside the archive does not appear in
        // it.
        EXPECT_EQ(engine::assetLabel("images", "bg.png"), s.root + "/images/bg.png");
    }
    // Asking for absent files must not log either, as the lookups above did so for every source.
    EXPECT_EQ(warned_, "");
}

TEST_F(AssetSources, ADamagedArchiveOrEntryIsLoggedAndReadsAsMissing) {
    const std::string junk = (dir_ / "junk.zip").string();
    std::ofstream(junk, std::ios::binary) << "not an archive";
    engine::setAssetRoot(junk);
    // The complaint comes from setting the root, before any file is asked for.
    EXPECT_NE(warned_.find("junk.zip"), std::string::npos) << warned_;
    EXPECT_FALSE(engine::readAsset("", "kolirama.j").has_value());

    // One byte of a stored picture changed: its checksum no longer matches.
    const std::string path = archive("damaged.zip", kAssets, "", true);
    std::string bytes = engine::readFile(path).value_or("");
    // Finding the sound's bytes in the archive works because the entry is stored; compressed, they
    // would not appear as they are.
    const auto at = bytes.find(kAssets.at("sounds/magic.mp3"));
    ASSERT_NE(at, std::string::npos);
    // Overwrites one of the 5000 bytes without changing the length, so the archive's offsets still
    // hold and it opens normally.
    bytes[at + 100] = 'x';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Drops the lines about the junk archive, so the check below sees what this archive caused.
    warned_.clear();
    engine::setAssetRoot(path);
    EXPECT_FALSE(engine::readAsset("sounds", "magic.mp3").has_value());
    EXPECT_NE(warned_.find("magic.mp3"), std::string::npos) << warned_;
    // The damage is confined to its entry: others in the same archive still read.
    EXPECT_EQ(engine::readAsset("", "kolirama.j").value_or("?"), kAssets.at("kolirama.j"));
}

// A damaged or hostile package cannot make the game hold hundreds of MiB for one file: each kind
// has its limit (a font 32 MiB, particles 4 MiB), far above the game's own files.
TEST_F(AssetSources, AFileLargerThanItsKindMayBeIsRefusedWithALine) {
    // The font and the particles are each one byte over their limit, 33554432 and 4194304 bytes.
    // The 9 MiB picture is above the particle limit yet must load, which shows that the limit
    // depends on the kind. Repeated bytes compress to very little, so in the archive it is the
    // unpacked size that must count.
    const Files big = {{"kolirama.j", "{}"},
                       {"fonts/huge.ttf", std::string((32u << 20) + 1, 'f')},
                       {"particles/huge.plist", std::string((4u << 20) + 1, 'p')},
                       {"images/large.png", std::string(9u << 20, 'i')}};
    for (const std::string& root : {folder(big), archive("big.zip", big)}) {
        SCOPED_TRACE(root);
        engine::setAssetRoot(root);
        // Without this, the folder's lines would satisfy the checks for the archive.
        warned_.clear();
        EXPECT_FALSE(engine::readAsset("fonts", "huge.ttf").has_value());
        EXPECT_FALSE(engine::readAsset("particles", "huge.plist").has_value());
        EXPECT_NE(warned_.find("huge.ttf"), std::string::npos) << warned_;
        EXPECT_NE(warned_.find("huge.plist"), std::string::npos) << warned_;
        EXPECT_EQ(engine::readAsset("images", "large.png").value_or("").size(), 9u << 20);
    }
}

}  // namespace
