// Bad input to the whole game, as tables of cases played through the headless driver: a damaged
// or odd settings file, a damaged text table, a missing part of the asset folder and odd script
// lines. The game logs what is wrong and keeps going (a child still gets from the menu through
// three questions to the stamp board where the pictures exist); nothing stored is lost.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/activities/activity_table.h"
#include "game/frame/question.h"
#include "game/rewards/stamps.h"
#include "game/util/english_texts.h"
#include "game/util/settings_keys.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/options.h"

namespace {

namespace fs = std::filesystem;

using headlesstest::Json;
using headlesstest::makeTempDir;
using headlesstest::parseJson;
using headlesstest::textOf;

// A headless run, and the last "tree" event of its trace (its "root" is the scene).
struct Played : headlesstest::HeadlessRun {
    Json lastTree() const {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            if (it->find(R"("ev":"tree")") != std::string::npos) return parseJson(*it);
        }
        return Json(nullptr, cJSON_Delete);
    }
};

// A headless run on a 1024 x 640 window, where design units are window pixels.
Played headless(std::vector<std::string> args, const std::string& script) {
    args.insert(args.begin(), {"--window", "1024x640"});
    return Played{headlesstest::headless(std::move(args), script)};
}

struct Point {
    double x = 0, y = 0;
};

// Depth first: the centres of every node of that type whose subtree names `picture` (any
// picture if empty).
void collect(const cJSON* node, const std::string& type, const std::string& picture,
             std::vector<Point>& out) {
    if (!cJSON_IsObject(node)) return;
    if (const cJSON* root = cJSON_GetObjectItemCaseSensitive(node, "root")) node = root;
    if (textOf(node, "type") == type) {
        char* text = cJSON_PrintUnformatted(node);
        const bool named =
            picture.empty() || std::string(text).find("\"" + picture + "\"") != std::string::npos;
        cJSON_free(text);
        if (named) {
            out.push_back({cJSON_GetObjectItemCaseSensitive(node, "wx")->valuedouble,
                           cJSON_GetObjectItemCaseSensitive(node, "wy")->valuedouble});
        }
    }
    const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
    for (const cJSON* child = children ? children->child : nullptr; child; child = child->next)
        collect(child, type, picture, out);
}

std::string tap(Point p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(std::max(p.y, 4.0)) + "\n";
}

// The connecting pictures stand in three columns, one row above the other: a line from every
// upper picture to every lower one makes the three connections.
std::string connectEveryPair() {
    std::string s;
    for (const int from : {260, 512, 764}) {
        for (const int to : {260, 512, 764}) {
            s += "down " + std::to_string(from) + " 460\nmove " + std::to_string((from + to) / 2) +
                 " 360\nmove " + std::to_string(to) + " 260\nup " + std::to_string(to) + " 260\nwait 0.1\n";
        }
    }
    return s;
}

// The answer pieces of every activity there is, each played alone once after the play button,
// pieces closer than 20 units counted once.
std::vector<Point> everyAnswer(Point play) {
    std::vector<Point> answers;
    for (int n = 1; n <= kActivities; ++n) {
        if (!activities::has(n)) continue;
        std::vector<std::string> alone = {"--set", "setup_7=true"};
        for (int i = 1; i <= kActivities; ++i) {
            alone.push_back("--set");
            alone.push_back("options_" + std::to_string(i) + (i == n ? "=true" : "=false"));
        }
        const Played question = headless(alone, "wait 6\n" + tap(play) + "wait 3\ndump\n");
        std::vector<Point> found;
        collect(question.lastTree().get(), "ItemChoice", "", found);
        for (const Point& p : found) {
            const bool known = std::any_of(answers.begin(), answers.end(), [&p](const Point& q) {
                return std::abs(q.x - p.x) < 20 && std::abs(q.y - p.y) < 20;
            });
            if (!known) answers.push_back(p);
        }
    }
    return answers;
}

// A child's way from launch through three questions to the stamp board and back: the play
// button and the third crayon are found once on a healthy game; each question gets a tap on the
// answer pieces of every activity and a line between every pair of pictures, so whichever
// activity the settings choose is answered.
const std::string& walkthrough() {
    static const std::string script = [] {
        const Played menu = headless({}, "wait 6\ndump\n");
        std::vector<Point> play;
        collect(menu.lastTree().get(), "ScaleButton", "btn_play.png", play);
        EXPECT_EQ(play.size(), 1u) << "the play button";
        if (play.empty()) return std::string("wait 1\n");

        const Played question = headless({}, "wait 6\n" + tap(play[0]) + "wait 3\ndump\n");
        std::vector<Point> crayon;
        collect(question.lastTree().get(), "MenuItem", "cp_3.png", crayon);
        EXPECT_EQ(crayon.size(), 1u) << "the third crayon";
        const std::vector<Point> answers = everyAnswer(play[0]);

        std::string s = "wait 6\n" + tap(play[0]);
        for (int q = 0; q < 3; ++q) {
            s += "wait 2.5\n";
            if (q == 0 && !crayon.empty()) s += tap(crayon[0]);
            for (const Point& p : answers) s += tap(p) + "wait 0.05\n";
            s += connectEveryPair();
            s += "wait 5\n";
        }
        const engine::Vec2 corner = Stamps::kCorner;
        s += "down " + std::to_string(corner.x) + " " + std::to_string(corner.y) + "\n";
        for (int i = 1; i <= 5; ++i)
            s += "move " + std::to_string(corner.x + 70 * i) + " " + std::to_string(corner.y + 30 * i) + "\n";
        s += "up " + std::to_string(corner.x + 350) + " " + std::to_string(corner.y + 150) +
             "\nwait 6\ndump\n";
        return s;
    }();
    return script;
}

// The walkthrough got a child to the stamp board, a printed stamp and the next question.
void expectPlayedThrough(const Played& run) {
    EXPECT_GE(run.count(R"("ev":"scene","name":"GameLayer")"), 4) << "three questions and the one after";
    EXPECT_TRUE(run.has(R"("ev":"scene","name":"Stamps")")) << "the stamp board";
    EXPECT_TRUE(run.has(R"("ev":"effect","name":"stamp-fx.mp3")")) << "a stamp printed";
}

void expectCleanEnd(const Played& run) {
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_NE(run.trace.back().find(R"("ev":"exit")"), std::string::npos) << run.trace.back();
}

std::string banner(const Played& run) {
    const Json tree = run.lastTree();
    // The banner is the only label of a question screen.
    std::string text;
    std::vector<const cJSON*> stack = {cJSON_GetObjectItemCaseSensitive(tree.get(), "root")};
    while (!stack.empty()) {
        const cJSON* node = stack.back();
        stack.pop_back();
        if (!cJSON_IsObject(node)) continue;
        if (textOf(node, "type") == "Label") text = textOf(node, "text");
        const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
        for (const cJSON* child = children ? children->child : nullptr; child; child = child->next)
            stack.push_back(child);
    }
    return text;
}

// One of the game's own English texts, up to the word it fills in.
bool builtInEnglish(const std::string& text) {
    for (const auto& [key, english] : englishTexts()) {
        const std::string start = english.substr(0, english.find("XXXX"));
        if (!start.empty() && text.rfind(start, 0) == 0) return true;
    }
    return false;
}

class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override {
        engine::setLogSinks({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

// --- the settings file ---

TEST_F(BadInputTest, ADamagedSettingsFileIsSetAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"truncated", R"({"setup_7": true, "whichCrayon": 2, "options_1": tr)"},
        {"empty", ""},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                               20)},
        {"zero bytes", std::string(4096, '\0')},
        {"an array", R"([{"setup_7": true}])"},
        {"a number past any int", R"({"setup_7": true, "whichCrayon": 1e40})"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"text before the object", "settings\n{\"setup_7\": true}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = dir_ + "/" + c.name;
        fs::create_directories(store);
        std::ofstream(desktop::storeFile(store), std::ios::binary) << c.text;
        const Played run = headless({"--store", store}, walkthrough());
        expectCleanEnd(run);
        EXPECT_TRUE(run.has("settings.json.broken")) << "the log says where the old file went";
        EXPECT_TRUE(run.has(R"("ev":"store","key":"setup_7","value":true)")) << "first-start defaults";
        expectPlayedThrough(run);
        // Nothing is lost: the old bytes are kept; the new file is whole and holds the crayon.
        EXPECT_EQ(engine::readFile(desktop::storeFile(store) + ".broken").value_or("?"), c.text);
        engine::setLogSinks(
            {[](const std::string&) {}, [](const std::string& line) { ADD_FAILURE() << line; }});
        engine::Store saved(desktop::storeFile(store));
        EXPECT_TRUE(saved.getBool(keys::setup));
        EXPECT_EQ(saved.getInt(keys::whichCrayon), 2);
    }
}

TEST_F(BadInputTest, OddValuesInAReadableSettingsFileAreLivedWithAndKept) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"a crayon past the four", R"({"setup_7": true, "options_1": true, "whichCrayon": 99})"},
        {"a negative crayon", R"({"setup_7": true, "options_1": true, "whichCrayon": -2147483648})"},
        {"a crayon as text", R"({"setup_7": true, "options_1": true, "whichCrayon": "blue"})"},
        {"every activity off",
         R"({"setup_7": true, "options_1": false, "options_2": false, "options_7": false})"},
        {"no activity at all", R"({"setup_7": true})"},
        {"the setup mark as text", R"({"setup_7": "yes", "options_1": 1})"},
        {"a last question past the table",
         R"({"setup_7": true, "options_1": true, "lastQuestionNumber": 2147483647})"},
        {"a count left at two", R"({"setup_7": true, "options_1": true, "nbRightQuestionsInRow": 2})"},
        {"a count out of range", R"({"setup_7": true, "options_1": true, "nbRightQuestionsInRow": -7})"},
        {"languages that do not exist",
         R"({"setup_7": true, "options_1": true, "forced_language": "zz", "last_language": "../..", "EN": "yes"})"},
        {"sound as a number", R"({"setup_7": true, "options_1": true, "options_sound": 3})"},
        {"unknown keys", R"({"setup_7": true, "options_1": true, "": "", "options_99": true, "\u0000": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string store = dir_ + "/" + std::to_string(&c - cases);
        fs::create_directories(store);
        std::ofstream(desktop::storeFile(store), std::ios::binary) << c.text;
        const Played run = headless({"--store", store}, walkthrough());
        expectCleanEnd(run);
        EXPECT_FALSE(fs::exists(desktop::storeFile(store) + ".broken")) << "a readable file stays";
        expectPlayedThrough(run);
        // Whatever was stored, a tapped crayon is one of the four and is kept.
        for (const auto& line : run.trace) {
            if (line.find(R"("key":"whichCrayon")") != std::string::npos) {
                EXPECT_NE(line.find(R"("value":2})"), std::string::npos) << line;
            }
        }
        engine::Store saved(desktop::storeFile(store));
        EXPECT_EQ(saved.getInt(keys::whichCrayon), 2);
        EXPECT_TRUE(saved.getBool(keys::setup));
    }
}

// --- the text table ---

// A copy of the packaged folder `from` made of links, with some entries ("images",
// "atlases/Graphics.plist") replaced by these bytes; an empty text removes the entry.
void linkAssets(const fs::path& from, const fs::path& to,
                const std::vector<std::pair<std::string, std::string>>& files) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        bool replaced = false, inside = false;
        std::vector<std::pair<std::string, std::string>> deeper;
        for (const auto& [path, text] : files) {
            replaced = replaced || path == name;
            if (path.rfind(name + "/", 0) == 0) {
                inside = true;
                deeper.push_back({path.substr(name.size() + 1), text});
            }
        }
        if (inside) {
            linkAssets(entry.path(), to / name, deeper);
        } else if (!replaced) {
            fs::create_symlink(entry.path(), to / name);
        }
    }
    for (const auto& [path, text] : files) {
        if (!text.empty() && path.find('/') == std::string::npos)
            std::ofstream(to / path, std::ios::binary) << text;
    }
}

std::string assetsWith(const std::string& dir,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path root = fs::path(dir) / "assets";
    linkAssets(KOLIRAMA_ASSETS_DIR, root, files);
    return root.string();
}

// The first half of a packaged file.
std::string halfOf(const std::string& path) {
    const std::string bytes = engine::readFile(std::string(KOLIRAMA_ASSETS_DIR) + "/" + path).value_or("");
    return bytes.substr(0, bytes.size() / 2);
}

// Every text of the packaged table in every language replaced by `text`.
std::string everyTextAs(const std::string& text) {
    const Json table =
        parseJson(engine::readFile(std::string(KOLIRAMA_ASSETS_DIR) + "/kolirama.j").value_or(""));
    for (cJSON* entry = table ? table->child : nullptr; entry; entry = entry->next) {
        for (cJSON* language = entry->child; language; language = language->next)
            cJSON_SetValuestring(language, text.c_str());
    }
    char* printed = cJSON_PrintUnformatted(table.get());
    std::string out = printed ? printed : "";
    cJSON_free(printed);
    return out;
}

TEST_F(BadInputTest, ADamagedTextTableLeavesTheBuiltInEnglishAndTheGamePlays) {
    struct Case {
        const char* name;
        std::string table;
        const char* bannerStart;  // of the question after the stamp board, in French; null: English
    };
    const Case cases[] = {
        {"missing", "", nullptr},
        {"empty", " ", nullptr},
        {"binary", std::string("\xff\xfe\0\x01{\"games\"", 11), nullptr},
        {"truncated", R"({"paint_letter_x": {"en": "Paint the letter XXXX.", "fr": "Colorie la)", nullptr},
        {"an array", R"([{"paint_letter_x": {"fr": "Colorie"}}])", nullptr},
        {"texts as numbers", R"({"paint_letter_x": {"fr": 12}, "paint_number_x": {"fr": null}})", nullptr},
        {"only the menu in French", R"({"games": {"en": "Play", "fr": "Jouer"}})", nullptr},
        {"printf directives", everyTextAs("%s%n%x%s XXXX %n"), "%s%n%x%s "},
        {"broken UTF-8", everyTextAs("Colorie \xc3\x28 \xed\xa0\x80 XXXX \xf8\x88\x80\x80\x80"), "Colorie "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = dir_ + "/" + std::to_string(&c - cases);
        const std::string assets = c.table.empty() ? assetsWith(dir, {{"kolirama.j", ""}})
                                                   : assetsWith(dir, {{"kolirama.j", c.table}});
        const Played run = headless({"--lang", "fr", "--assets", assets}, walkthrough());
        expectCleanEnd(run);
        expectPlayedThrough(run);
        if (c.bannerStart) {
            EXPECT_EQ(banner(run).rfind(c.bannerStart, 0), 0u) << banner(run);
        } else {
            EXPECT_TRUE(builtInEnglish(banner(run))) << banner(run);
        }
        // The voices stay French whatever the texts say.
        EXPECT_TRUE(run.has(R"("ev":"effect","name":"fr_)"));
    }
}

// --- the asset folder ---

TEST_F(BadInputTest, AMissingPartOfTheAssetsIsLoggedAndTheGameKeepsRunning) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> replaced;  // empty text: removed
        const char* logged;                                         // a log line names this
        bool playable;  // the pictures are there, so a child can still play it through
    };
    const Case cases[] = {
        {"no images", {{"images", ""}}, "/images/", false},
        {"no atlases", {{"atlases", ""}}, "/atlases/", false},
        {"no particles", {{"particles", ""}}, "/particles/", true},
        {"no fonts", {{"fonts", ""}}, "fonts", true},
        {"no sounds", {{"sounds", ""}}, "no such sound", true},
        {"no text table", {{"kolirama.j", ""}}, "kolirama.j", true},
        {"a file in place of the images", {{"images", "not a folder"}}, "/images/", false},
        {"half an atlas",
         {{"atlases/Graphics.plist", halfOf("atlases/Graphics.plist")}},
         "Graphics.plist",
         false},
        {"an atlas page that is no picture", {{"atlases/Graphics.png", "junk"}}, "Graphics.png", false},
        {"half the stamp atlas",
         {{"atlases/stamps.plist", halfOf("atlases/stamps.plist")}},
         "stamps.plist",
         false},
        {"half a particle effect",
         {{"particles/star.plist", halfOf("particles/star.plist")}},
         "star.plist",
         true},
        {"half the font list", {{"fonts/fonts.plist", halfOf("fonts/fonts.plist")}}, "fonts", true},
        {"half a font",
         {{"fonts/DejaVuSans-Bold.ttf", halfOf("fonts/DejaVuSans-Bold.ttf")}},
         "DejaVuSans",
         true},
        {"half the play button",
         {{"images/btn_play.png", halfOf("images/btn_play.png")}},
         "btn_play.png",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = dir_ + "/" + std::to_string(&c - cases);
        const std::string store = dir + "/store";
        const Played run =
            headless({"--assets", assetsWith(dir, c.replaced), "--store", store}, walkthrough());
        expectCleanEnd(run);
        EXPECT_TRUE(run.has(R"("ev":"log","text":")") && run.has(c.logged))
            << "a log line names " << c.logged;
        if (c.playable) expectPlayedThrough(run);
        // The settings are written whatever is missing.
        engine::Store saved(desktop::storeFile(store));
        EXPECT_TRUE(saved.getBool(keys::setup));
    }

    // No asset folder at all: the menu stays empty but the game runs to the end of the script.
    const Played nothing = headless({"--assets", dir_ + "/nowhere"}, walkthrough());
    expectCleanEnd(nothing);
    EXPECT_TRUE(nothing.has("nowhere"));
}

// --- script lines ---

std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

TEST_F(BadInputTest, OddScriptLinesEitherPlayOrStopWithTheirLineNumber) {
    struct Case {
        const char* name;
        std::string script;
        int status;
        const char* message;  // the start of the one line on stderr; empty: nothing
    };
    const Case cases[] = {
        {"Windows line ends", "wait 0.1\r\ntap 10 10\r\n# done\r\n", 0, ""},
        {"tabs and spaces", "\t wait\t0.1  \n  tap   1   2   # a comment\n", 0, ""},
        {"points far outside", "tap -1e30 1e30\ndown 1e38 -1e38\nmove 0 0\nup -0 -0\nwait 0.1\n", 0, ""},
        {"touches out of order", "up 5 5\nmove 5 5\ncancel\ndown 1 1\ndown 2 2\nup 3 3\nup 3 3\n", 0, ""},
        {"background twice, foreground twice", "background\nbackground\nwait 0.1\nforeground\nforeground\n",
         0, ""},
        {"a zero and a tiny wait", "wait 0\nwait 1e-9\nwait 0.008\n", 0, ""},
        {"a mark at the start of the file", "\xef\xbb\xbfwait 1\n", 2, "script line 1: "},
        {"carriage returns only", "wait 0.1\rtap 1 2\r", 2, "script line 1: "},
        {"an endless number", "wait 0.1\ntap 1e999 2\n", 2, "script line 2: "},
        {"not a number", "tap nan 2\n", 2, "script line 1: "},
        {"hexadecimal", "tap 0x10 2\n", 2, "script line 1: "},
        {"a plus sign", "wait +1\n", 2, "script line 1: "},
        {"a wait past the limit", "wait 1e8\n", 2, "script line 1: "},
        {"a comma", "tap 1,5 2\n", 2, "script line 1: "},
        {"a comment glued on", "tap 1 2#3\n", 2, "script line 1: "},
        {"one argument too many", "\n\n\ntap 1 2 3\n", 2, "script line 4: "},
        {"capitals", "Wait 1\n", 2, "script line 1: "},
        {"a NUL byte", std::string("wait 0.1\ntap 1 2\0 3\n", 20), 2, "script line 2: "},
        {"a very long word", "wait 0.1\n" + std::string(1 << 20, 'w') + "\n", 2, "script line 2: "},
        {"a very long number", "tap 1 " + std::string(1 << 20, '2') + "\n", 2, "script line 1: "},
        {"ten thousand arguments", "wait 0.1\n\nwait" + repeated(" 1", 10000) + "\n", 2, "script line 3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played run = headless({}, c.script);
        EXPECT_EQ(run.status, c.status) << run.errors.substr(0, 200);
        if (c.status == 0) {
            EXPECT_EQ(run.errors, "");
            ASSERT_FALSE(run.trace.empty());
            EXPECT_NE(run.trace.back().find(R"("ev":"exit")"), std::string::npos);
        } else {
            EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << run.errors.substr(0, 200);
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << "one line";
            EXPECT_LT(run.errors.size(), 200u) << "a short line, however long the script's words";
            EXPECT_TRUE(run.trace.empty()) << "a bad script plays nothing";
        }
    }
}

}  // namespace
