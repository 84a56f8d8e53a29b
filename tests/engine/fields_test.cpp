// Trace fields: numbers with at most three decimals and no trailing zeros, escaped strings, and
// the order the fields were added in.
#include "engine/core/fields.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/files.h"

namespace enginetest {
namespace {

using engine::Fields;

TEST(Fields, NumbersHaveAtMostThreeDecimalsAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {0.2, "0.2"},
        {0.2f, "0.2"},
        {1280, "1280"},
        {-3.5, "-3.5"},
        {1.2345, "1.234"},
        {1.2346, "1.235"},
        {0.0004, "0"},
        {-0.0004, "0"},
        {1e9, "1000000000"},
        {NAN, "0"},
        {INFINITY, "0"},
        {0.016667, "0.017"},
        {640.1, "640.1"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Fields::number(value), text) << value;
}

TEST(Fields, StringsAreEscapedForJsonAndUtf8PassesThrough) {
    EXPECT_EQ(Fields::quote("plain"), "\"plain\"");
    EXPECT_EQ(Fields::quote("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(Fields::quote("line\nnext\ttab"), R"("line\nnext\ttab")");
    EXPECT_EQ(Fields::quote(std::string("\x01", 1)), R"("\u0001")");
    EXPECT_EQ(Fields::quote("سلام 日本"), "\"سلام 日本\"");
}

TEST(Fields, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // A damaged settings file or text table must not break a trace line: JSON is UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string quoted;
    };
    const Case cases[] = {
        {"\xff\xfe", "\"" + replacement + replacement + "\""},  // never UTF-8
        {"ab\xC3", "\"ab" + replacement + "\""},                // cut short at the end
        {"\xC3(x", "\"" + replacement + "(x\""},                // a lead without its follower
        {"\xC0\xAF", "\"" + replacement + replacement + "\""},  // overlong '/'
        {"\xED\xA0\x80", "\"" + replacement + replacement + replacement + "\""},  // a surrogate half
        {"\xF4\x90\x80\x80",
         "\"" + replacement + replacement + replacement + replacement + "\""},  // past U+10FFFF
        {"\xE6\x97\xA5\xF0\x9F\x96\x8D", "\"\xE6\x97\xA5\xF0\x9F\x96\x8D\""},   // good 3 and 4 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Fields::quote(c.bytes), c.quoted) << c.quoted;
}

TEST(Fields, FieldsKeepTheirOrder) {
    Fields f;
    EXPECT_TRUE(f.empty());
    f.add("t", 0.25)
        .add("ev", "store")
        .add("key", "whichCrayon")
        .add("value", 2)
        .add("ok", true)
        .addRaw("w", "[1,2]");
    EXPECT_EQ(f.object(), R"({"t":0.25,"ev":"store","key":"whichCrayon","value":2,"ok":true,"w":[1,2]})");
    EXPECT_EQ(f.body(), f.object().substr(1, f.object().size() - 2));
}

TEST(Files, AssetNamesThatCouldLeaveTheirFolderAreRefused) {
    const std::string before = engine::assetRoot();
    engine::setAssetRoot(KOLIRAMA_TEST_DATA "/utilities/table");
    ASSERT_TRUE(engine::assetExists("", "kolirama.j"));
    EXPECT_EQ(engine::assetLabel("sounds", "magic.mp3"),
              KOLIRAMA_TEST_DATA "/utilities/table/sounds/magic.mp3");
    for (const char* bad : {"", ".", "..", "../table/kolirama.j", "a/b.png", "/etc/passwd", "a\\b"}) {
        EXPECT_FALSE(engine::readAsset("", bad).has_value()) << bad;
        EXPECT_FALSE(engine::assetExists("", bad)) << bad;
    }
    EXPECT_FALSE(engine::readAsset("", std::string("kolirama.j\0b", 12)).has_value());
    EXPECT_FALSE(engine::readFile("/nonexistent/kolirama").has_value());
    EXPECT_FALSE(engine::readFile("/tmp").has_value());  // a folder is not a file
    engine::setAssetRoot(before);
}

}  // namespace
}  // namespace enginetest
