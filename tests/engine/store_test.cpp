// The settings store: typed values with defaults, nothing on disk before flush(), an atomic flush
// that leaves no temporary file, a broken file set aside with a log line, and one game at a time
// writing to a folder.
#include "engine/platform/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Store;

// Gives each test a new, empty folder and one list for log lines. Both log sinks append to that
// list, so a test can count the lines a store wrote whichever sink they went to, and an empty list
// means that nothing at all was reported.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kolirama-store-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = (dir_ / "settings.json").string();
        engine::setLogSinks({[this](const std::string& l) { lines_.push_back(l); },
                             [this](const std::string& l) { lines_.push_back(l); }});
    }
    void TearDown() override {
        // The sinks hold this fixture's `this`. They go before the fixture does, or a later log
        // line would be appended to a destroyed vector.
        engine::setLogSinks({});
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so a store opened on the next line
    // reads the complete text. Binary mode keeps the bytes exactly as given, and any earlier
    // content is replaced.
    void writeFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // Sorted, because a directory is listed in no particular order and the tests compare against a
    // fixed list.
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
    // The reads above must not have added the key: a default is handed out, not stored.
    EXPECT_FALSE(store.has("language"));
    EXPECT_TRUE(lines_.empty());  // a first start is not a problem
}

TEST_F(StoreTest, TypedValuesSurviveAFlushAndAReload) {
    {
        // The inner block ends this store before the next one opens, so the values below can only
        // have come from the file.
        Store store(path_);
        store.setBool("EN", true);
        // A stored false reads the same as a missing key, so only has() below can show that it was
        // saved.
        store.setBool("game3", false);
        store.setInt("whichCrayon", 2);
        store.setInt("negative", -7);
        store.setString("language", "fa");
        // A quote, a line break, a backslash and a letter outside ASCII: the first three need
        // escaping in JSON, the last has to come back as the same UTF-8 bytes.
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

TEST_F(StoreTest, AValueOfAnotherTypeReadsAsTheDefaultWithOneLineSayingSo) {
    // Valid JSON throughout, only the types differ. Nothing is converted: the 1 does not pass for
    // true.
    writeFile(R"({"setup_7": 1, "whichCrayon": "two", "language": true})");
    Store store(path_);
    EXPECT_FALSE(store.getBool("setup_7"));
    EXPECT_EQ(store.getInt("whichCrayon"), 0);
    EXPECT_EQ(store.getString("language"), "");
    // ASSERT, because the checks below index into the list and would run past its end if a line
    // were missing.
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_NE(lines_[0].find("setup_7 holds an integer where a boolean is expected; it reads as false"),
              std::string::npos)
        << lines_[0];
    EXPECT_NE(lines_[1].find("whichCrayon holds a text where an integer is expected"), std::string::npos);
    EXPECT_NE(lines_[2].find("language holds a boolean where a text is expected"), std::string::npos);
    EXPECT_FALSE(store.getBool("setup_7"));
    EXPECT_EQ(lines_.size(), 3u) << "said once a key";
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
    // Much longer than the value that follows: 10000 characters, then 5. Writing over the start of
    // the old file would leave a tail of x's behind.
    store.setString("a", std::string(10000, 'x'));
    ASSERT_TRUE(store.flush());
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The inode number identifies the file itself, not its name. The old file still holds its
    // number while its replacement is being created, so the two cannot be equal by reuse.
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
    // Neither of the two folders in between exists yet, so flush() has to create more than one
    // level.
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
    // The disk takes no more than a few bytes.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Copied so that the hard limit stays as it was. Only the soft limit is lowered, and that can
    // be raised again without privileges.
    rlimit small = before;
    small.rlim_cur = 16;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is what flush() has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    {
        Store store(path_);
        store.setString("kept", std::string(100, 'x'));
        // The limit holds for every file the process writes, so it is in force for this one flush
        // only. The 100 characters of the value alone exceed its 16 bytes.
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(store.flush());
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(lines_.empty());
    }
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(Store(path_).getInt("kept"), 1);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

struct BrokenCase {
    const char* name;
    std::string text;
};

TEST_F(StoreTest, ABrokenFileIsSetAsideWithALogLineAndTheGameStartsFromDefaults) {
    // Some of these are well-formed JSON and are refused for other reasons: an array at the top, a
    // fraction, a nested object, or the size, where the x's alone already number kMostBytes. In
    // the truncated one whichCrayon stands complete before the cut, yet it must read as 0: nothing
    // is salvaged from a broken file.
    const BrokenCase cases[] = {
        {"truncated", R"({"EN": true, "whichCrayon": 2, "lang)"},
        {"empty", ""},
        {"not json", "whichCrayon=2\n"},
        {"not an object", "[1, 2, 3]"},
        {"a fraction", R"({"whichCrayon": 2.5})"},
        {"a nested value", R"({"whichCrayon": {"a": 1}})"},
        {"binary", std::string("\x00\xff\x13{", 4)},
        {"over a megabyte",
         R"({"whichCrayon": 2, "lang": ")" + std::string(Store::kMostBytes, 'x') + R"("})"},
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
        // Both files go before the next case. A .broken file left here would send the next one to
        // .broken.1, and the comparison above would read the previous case's text.
        fs::remove(path_);
        fs::remove(path_ + ".broken");
    }
}

// cJSON would end the key at the NUL, and "options_1\u0000x" would then pass for "options_1".
TEST_F(StoreTest, AKeyOrTextHoldingANulIsLeftOutWithALine) {
    writeFile(R"({"options_1": true, "options_1\u0000x": false, "lang": "fr\u0000x", "path": "a\\u0000",)"
              R"( "EN": true})");
    Store store(path_);
    EXPECT_TRUE(store.getBool("options_1"));
    EXPECT_FALSE(store.has("lang"));
    EXPECT_EQ(store.getString("path"), "a\\u0000") << "an escaped backslash is no NUL";
    EXPECT_TRUE(store.getBool("EN"));
    // Five entries were in the file; the two holding a NUL are dropped, with one line each.
    EXPECT_EQ(store.values().size(), 3u);
    EXPECT_EQ(lines_.size(), 2u);
    EXPECT_TRUE(fs::exists(path_)) << "the file itself is not damaged";

    lines_.clear();
    // The length is given because a plain literal would end at the NUL. Cut short there, the key
    // would be "EN" and the true read above would turn false.
    store.setBool(std::string("EN\0x", 4), false);
    store.setString("lang", std::string("fr\0x", 4));
    EXPECT_TRUE(store.getBool("EN"));
    EXPECT_FALSE(store.has("lang"));
    EXPECT_EQ(lines_.size(), 2u);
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

TEST_F(StoreTest, ABrokenFileNeverReplacesOneSetAsideEarlier) {
    writeFile("first{");
    // Braces make a temporary that ends at once and frees the folder for the next store. With
    // parentheses this would declare a variable named path_.
    Store{path_};
    writeFile("second{");
    Store{path_};
    EXPECT_EQ(engine::readFile(path_ + ".broken").value_or(""), "first{");
    EXPECT_EQ(engine::readFile(path_ + ".broken.1").value_or(""), "second{");
    // However many came before.
    for (int n = 2; n < 1000; ++n) std::ofstream(path_ + ".broken." + std::to_string(n)) << n;
    // By now .broken and .broken.1 to .broken.999 are all taken, so the next free name is
    // .broken.1000.
    writeFile("the thousandth{");
    Store{path_};
    EXPECT_EQ(engine::readFile(path_ + ".broken.999").value_or(""), "999");
    EXPECT_EQ(engine::readFile(path_ + ".broken.1000").value_or(""), "the thousandth{");
}

TEST_F(StoreTest, TemporaryFilesLeftByAKilledGameAreRemovedAtTheStart) {
    {
        Store store(path_);
        store.setInt("kept", 1);
        ASSERT_TRUE(store.flush());
    }
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "not ours";
    std::ofstream(path_ + ".tmp") << "{\"kept\": ";
    std::ofstream(path_ + ".tmp.4242.7") << "{";
    // A link with a temporary file's name: the cleanup must remove the link and leave the file it
    // points to.
    fs::create_symlink(victim, path_ + ".tmp.4242.8");
    Store store(path_);
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.json", "victim"}));
    EXPECT_EQ(engine::readFile(victim.string()).value_or(""), "not ours");
}

TEST_F(StoreTest, AFlushNeverWritesThroughALinkOrIntoAFileAlreadyThere) {
    // Opened before the files below are planted, since a store that has the folder to itself
    // clears such names away when it starts.
    Store store(path_);
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "not ours";
    // Every name this game's next writes would pick, as someone else's link or file.
    const std::string mine = path_ + ".tmp." + std::to_string(getpid()) + ".";
    fs::create_symlink(victim, mine + "1");
    // This link points at nothing. Creating a file through it would make "nowhere" appear, which
    // is checked below.
    fs::create_symlink(dir_ / "nowhere", mine + "2");
    std::ofstream(mine + "3") << "someone's";
    store.setInt("whichCrayon", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(engine::readFile(victim.string()).value_or(""), "not ours");
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_EQ(engine::readFile(mine + "3").value_or(""), "someone's");
    EXPECT_EQ(Store(path_).getInt("whichCrayon"), 2);
}

TEST_F(StoreTest, ASecondGameOnTheSameFolderSaysSoAndKeepsItsHandsOffTheFile) {
    // Stays alive to the end of the test, which keeps the folder taken for both later stores.
    Store first(path_);
    first.setInt("whichCrayon", 1);
    ASSERT_TRUE(first.flush());
    lines_.clear();

    Store second(path_);
    EXPECT_TRUE(second.isShared());
    EXPECT_EQ(second.getInt("whichCrayon"), 1) << "it plays with the settings it found";
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("another game is using " + dir_.string()), std::string::npos) << lines_[0];
    second.setInt("whichCrayon", 3);
    EXPECT_FALSE(second.flush());
    EXPECT_EQ(lines_.size(), 1u) << "said once";
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"settings.json"});

    // Even a file it cannot read stays where it is, and the first game's temporary files too.
    writeFile("broken{");
    std::ofstream(path_ + ".tmp.1.1") << "{";
    // Also shared, so it starts empty but neither sets the broken file aside nor removes the
    // temporary one, as a store alone in the folder would.
    Store third(path_);
    EXPECT_TRUE(third.values().empty());
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.json", "settings.json.tmp.1.1"}));
    EXPECT_EQ(engine::readFile(path_).value_or(""), "broken{");

    // The first game can still save, over the unreadable file. Its flush leaves the planted
    // temporary alone, as that cleanup belongs to the start.
    first.setInt("whichCrayon", 2);
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(engine::readFile(path_ + ".tmp.1.1").value_or(""), "{");
}

TEST_F(StoreTest, TheFolderIsFreeAgainOnceTheFirstGameEnds) {
    {
        Store first(path_);
        Store second(path_);
        EXPECT_TRUE(second.isShared());
    }
    Store again(path_);
    EXPECT_FALSE(again.isShared());
    again.setBool("x", true);
    EXPECT_TRUE(again.flush());
}

TEST_F(StoreTest, ObserverHearsEveryWriteAndFlush) {
    Store store = Store::inMemory();
    std::vector<std::string> heard;
    store.setObserver(
        [&](const std::string& key, const Store::Value& v) {
            // A value holds one type at a time, so at most one of these three tests adds an entry.
            if (auto* b = std::get_if<bool>(&v)) heard.push_back(key + "=" + (*b ? "true" : "false"));
            if (auto* i = std::get_if<int>(&v)) heard.push_back(key + "=" + std::to_string(*i));
            if (auto* s = std::get_if<std::string>(&v)) heard.push_back(key + "=\"" + *s + "\"");
        },
        [&] { heard.push_back("flush"); });
    store.setBool("EN", true);
    store.setInt("whichCrayon", 2);
    // The same value again on purpose: the observer hears each write, not just each change.
    store.setInt("whichCrayon", 2);
    store.setString("language", "en");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, (std::vector<std::string>{"EN=true", "whichCrayon=2", "whichCrayon=2", "language=\"en\"",
                                               "flush"}));
    EXPECT_TRUE(filesInDir().empty());  // an in-memory store never touches the disk
}

}  // namespace
}  // namespace enginetest
