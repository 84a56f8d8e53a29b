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
    engine::setAssetRoot("/data/assets");
    EXPECT_EQ(engine::assetPath("sounds", "magic.mp3").value_or(""), "/data/assets/sounds/magic.mp3");
    for (const char* bad : {"", ".", "..", "../settings.json", "a/b.png", "/etc/passwd", "a\\b"})
        EXPECT_FALSE(engine::assetPath("images", bad).has_value()) << bad;
    EXPECT_FALSE(engine::assetPath("images", std::string("a\0b", 3)).has_value());
    EXPECT_FALSE(engine::readFile("/nonexistent/kolirama").has_value());
    EXPECT_FALSE(engine::readFile("/tmp").has_value());  // a folder is not a file
    engine::setAssetRoot(before);
}

}  // namespace
}  // namespace enginetest
