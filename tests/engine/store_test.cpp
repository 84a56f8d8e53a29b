// The settings store: typed values with defaults, nothing on disk before flush(), an atomic flush
// that leaves no temporary file, and a broken file set aside with a log line.
#include "engine/platform/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Store;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kolirama-store-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = (dir_ / "settings.json").string();
        engine::setLogSinks({[this](const std::string& l) { lines_.push_back(l); },
                             [this](const std::string& l) { lines_.push_back(l); }});
    }
    void TearDown() override {
        engine::setLogSinks({});
        fs::remove_all(dir_);
    }
    void writeFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> lines_;
};

TEST_F(StoreTest, KeysNeverWrittenReadAsDefaults) {
    Store store(path_);
    EXPECT_FALSE(store.getBool("firstLaunch"));
    EXPECT_EQ(store.getInt("whichCrayon"), 0);
    EXPECT_EQ(store.getString("language"), "");
    EXPECT_FALSE(store.has("language"));
    EXPECT_TRUE(lines_.empty());  // a first start is not a problem
}

TEST_F(StoreTest, TypedValuesSurviveAFlushAndAReload) {
    {
        Store store(path_);
        store.setBool("EN", true);
        store.setBool("game3", false);
        store.setInt("whichCrayon", 2);
        store.setInt("negative", -7);
        store.setString("language", "fa");
        store.setString("quoted", "a \"b\"\n\\ é");
        ASSERT_TRUE(store.flush());
    }
    Store again(path_);
    EXPECT_TRUE(again.getBool("EN"));
    EXPECT_TRUE(again.has("game3"));
    EXPECT_FALSE(again.getBool("game3"));
    EXPECT_EQ(again.getInt("whichCrayon"), 2);
    EXPECT_EQ(again.getInt("negative"), -7);
    EXPECT_EQ(again.getString("language"), "fa");
    EXPECT_EQ(again.getString("quoted"), "a \"b\"\n\\ é");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreTest, AValueOfAnotherTypeReadsAsTheDefault) {
    Store store(path_);
    store.setInt("n", 5);
    store.setString("s", "x");
    EXPECT_FALSE(store.getBool("n"));
    EXPECT_EQ(store.getInt("s"), 0);
    EXPECT_EQ(store.getString("n"), "");
}

TEST_F(StoreTest, NothingIsWrittenBeforeFlush) {
    Store store(path_);
    store.setInt("whichCrayon", 3);
    EXPECT_EQ(store.getInt("whichCrayon"), 3);
    EXPECT_TRUE(filesInDir().empty());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});

    store.setInt("whichCrayon", 4);  // stays in memory until the next flush
    EXPECT_EQ(Store(path_).getInt("whichCrayon"), 3);
}

TEST_F(StoreTest, FlushReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    Store store(path_);
    store.setString("a", std::string(10000, 'x'));
    ASSERT_TRUE(store.flush());
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    const ino_t before = st.st_ino;
    store.setString("a", "short");
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // A new file renamed over the old one, not the old one rewritten in place.
    EXPECT_NE(st.st_ino, before);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(Store(path_).getString("a"), "short");
}

TEST_F(StoreTest, FlushCreatesTheFolderOfTheStore) {
    std::string nested = (dir_ / "kolirama" / "deeper" / "settings.json").string();
    Store store(nested);
    store.setBool("x", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(Store(nested).getBool("x"));
}

TEST_F(StoreTest, AFailedFlushSaysSoAndKeepsTheOldFile) {
    {
        Store store(path_);
        store.setInt("kept", 1);
        ASSERT_TRUE(store.flush());
    }
    // The temporary file cannot be created: a folder is in its way.
    fs::create_directory(path_ + ".tmp");
    Store store(path_);
    store.setInt("kept", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(lines_.empty());
    fs::remove(path_ + ".tmp");
    EXPECT_EQ(Store(path_).getInt("kept"), 1);
}

struct BrokenCase {
    const char* name;
    std::string text;
};

TEST_F(StoreTest, ABrokenFileIsSetAsideWithALogLineAndTheGameStartsFromDefaults) {
    const BrokenCase cases[] = {
        {"truncated", R"({"EN": true, "whichCrayon": 2, "lang)"},
        {"empty", ""},
        {"not json", "whichCrayon=2\n"},
        {"not an object", "[1, 2, 3]"},
        {"a fraction", R"({"whichCrayon": 2.5})"},
        {"a nested value", R"({"whichCrayon": {"a": 1}})"},
        {"binary", std::string("\x00\xff\x13{", 4)},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.text);
        lines_.clear();
        Store store(path_);
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.getInt("whichCrayon"), 0);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find("settings.json"), std::string::npos);
        // Nothing is lost: the broken file is kept beside, byte for byte.
        EXPECT_FALSE(fs::exists(path_));
        std::optional<std::string> aside = engine::readFile(path_ + ".broken");
        ASSERT_TRUE(aside.has_value());
        EXPECT_EQ(*aside, c.text);
        store.setInt("whichCrayon", 1);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(Store(path_).getInt("whichCrayon"), 1);
        fs::remove(path_);
        fs::remove(path_ + ".broken");
    }
}

TEST_F(StoreTest, AFolderWhereTheFileShouldBeIsLeftAloneAndTheGameStartsFromDefaults) {
    fs::create_directory(path_);
    Store store(path_);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(lines_.size(), 1u);
    EXPECT_TRUE(fs::is_directory(path_));
    store.setInt("x", 1);
    EXPECT_FALSE(store.flush());
}

TEST_F(StoreTest, ASecondBrokenFileDoesNotReplaceTheFirstOneSetAside) {
    writeFile("first{");
    Store one(path_);
    writeFile("second{");
    Store two(path_);
    EXPECT_EQ(engine::readFile(path_ + ".broken").value_or(""), "first{");
    EXPECT_EQ(engine::readFile(path_ + ".broken.1").value_or(""), "second{");
}

TEST_F(StoreTest, ObserverHearsEveryWriteAndFlush) {
    Store store = Store::inMemory();
    std::vector<std::string> heard;
    store.setObserver(
        [&](const std::string& key, const Store::Value& v) {
            if (auto* b = std::get_if<bool>(&v)) heard.push_back(key + "=" + (*b ? "true" : "false"));
            if (auto* i = std::get_if<int>(&v)) heard.push_back(key + "=" + std::to_string(*i));
            if (auto* s = std::get_if<std::string>(&v)) heard.push_back(key + "=\"" + *s + "\"");
        },
        [&] { heard.push_back("flush"); });
    store.setBool("EN", true);
    store.setInt("whichCrayon", 2);
    store.setInt("whichCrayon", 2);
    store.setString("language", "en");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, (std::vector<std::string>{"EN=true", "whichCrayon=2", "whichCrayon=2", "language=\"en\"",
                                               "flush"}));
    EXPECT_TRUE(filesInDir().empty());  // an in-memory store never touches the disk
}

}  // namespace
}  // namespace enginetest
