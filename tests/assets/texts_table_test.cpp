// The packaged text table: every key the game asks for has a text in all twelve languages, the
// keys the game fills in carry one "XXXX", and the build refuses a table that breaks these rules.
#include <cjson/cJSON.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Checks the packaged text table by reading it with cJSON and looking up texts by key and then by
// language code. The read-only tests each parse the packaged file afresh, so they share nothing
// but the constants and helpers. The last test works on the source table instead: it writes edited
// copies to a temporary directory, runs the build's table tool on each as a child process, which
// inherits this process's environment, and compares exit code, stderr text and output file. An
// unedited copy goes through last as the control.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The packaged assets; the directory above them is also where the table tool is looked up, so the
// two must stay side by side.
const fs::path kAssets = KOLIRAMA_ASSETS_DIR;
const fs::path kSource = KOLIRAMA_SOURCE_DIR;
const std::vector<std::string> kLanguages = {"en", "jp", "fr", "ge", "tc", "sc",
                                             "ko", "sp", "ru", "fa", "bp", "ar"};
// Texts under these keys must hold the placeholder exactly once; under any other key a placeholder
// is an error.
const std::vector<std::string> kFilledIn = {"paint_letter_x",    "paint_number_x",      "paint_x",
                                            "progress_days_ago", "progress_time_today", "progress_time_week"};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparison of tables needs. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads keys separated by white space. A missing list gives no keys, which the count check in the
// first test turns into a failure.
std::vector<std::string> textKeys() {
    std::ifstream in(kSource / "assets/names/text-keys.txt");
    std::vector<std::string> keys;
    for (std::string k; in >> k;) keys.push_back(k);
    return keys;
}

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// Gives a null pointer for text that is not JSON, so callers assert on the result before walking
// it. Pointers got from the tree are valid while this owner lives.
Json parse(const std::string& text) { return Json(cJSON_Parse(text.c_str()), cJSON_Delete); }

// Counts without overlap, since the search resumes after the whole match: "XXXXX" holds one "XXXX"
// and "XXXXXXXX" two. The part must not be empty, or the search would stay in place and not end.
int countOf(const std::string& s, const std::string& part) {
    int n = 0;
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

TEST(TextTable, EveryKeyHasAllTwelveLanguagesAndPlaceholdersWhereFilledIn) {
    const Json table = parse(readFile(kAssets / "kolirama.j"));
    ASSERT_TRUE(cJSON_IsObject(table.get())) << "kolirama.j does not parse";
    const auto keys = textKeys();
    // Pins the size of the list, so a key lost from it cannot quietly escape the loop below.
    // Adding or removing a key means changing this number too.
    ASSERT_EQ(keys.size(), 94u);
    for (const auto& key : keys) {
        const cJSON* entry = cJSON_GetObjectItemCaseSensitive(table.get(), key.c_str());
        ASSERT_TRUE(cJSON_IsObject(entry)) << key;
        const bool filledIn = std::find(kFilledIn.begin(), kFilledIn.end(), key) != kFilledIn.end();
        for (const auto& code : kLanguages) {
            const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, code.c_str());
            ASSERT_TRUE(cJSON_IsString(text)) << key << " " << code;
            const std::string s = text->valuestring;
            EXPECT_FALSE(s.empty()) << key << " " << code;
            // The game replaces only the first "XXXX"; a second would show as it is.
            EXPECT_EQ(countOf(s, "XXXX"), filledIn ? 1 : 0) << key << " " << code << ": " << s;
        }
    }
}

TEST(TextTable, EnglishTextsAreTheGamesOwnBanners) {
    const Json table = parse(readFile(kAssets / "kolirama.j"));
    ASSERT_TRUE(table);
    // A missing key or language yields an empty string, so the comparison fails with a readable
    // message instead of dereferencing null.
    auto en = [&](const char* key) {
        const cJSON* entry = cJSON_GetObjectItemCaseSensitive(table.get(), key);
        const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, "en");
        return std::string(cJSON_IsString(text) ? text->valuestring : "");
    };
    EXPECT_EQ(en("paint_letter_x"), "Paint the letter XXXX.");
    EXPECT_EQ(en("paint_number_x"), "Paint the number XXXX.");
    EXPECT_EQ(en("paint_x"), "Paint the XXXX.");
    EXPECT_EQ(en("paint_left"), "Can you paint the left one?");
    EXPECT_EQ(en("give_yourself"), "Give yourself a magic stamp!");
    EXPECT_EQ(en("please_leave_review"), "Please leave a review!");
}

TEST(TextTable, FrenchIsWrittenTypographically) {
    // A typographic apostrophe, and a no-break space before ? ! : ; so the mark never starts a line.
    const Json table = parse(readFile(kAssets / "kolirama.j"));
    ASSERT_TRUE(table);
    // cJSON keeps an object's members as a linked list from child through next, with the member's
    // key in string. This visits all entries, including any that the key list does not name.
    for (const cJSON* entry = table->child; entry; entry = entry->next) {
        const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, "fr");
        // Absent texts are passed over here because the first test already demands every language
        // for the listed keys.
        if (!cJSON_IsString(text)) continue;
        const std::string s = text->valuestring;
        EXPECT_EQ(s.find('\''), std::string::npos) << entry->string << ": " << s;
        // Each pattern starts with an ordinary space, so "Oui !" fails, while a no-break space,
        // being other bytes in UTF-8, does not match.
        for (const char* mark : {" ?", " !", " :", " ;"})
            EXPECT_EQ(s.find(mark), std::string::npos) << entry->string << ": " << s;
    }
}

TEST(TextTable, RightToLeftTextsHoldNoDigits) {
    // Labels have no bidirectional algorithm: digits inside Persian or Arabic would be reversed.
    const Json table = parse(readFile(kAssets / "kolirama.j"));
    ASSERT_TRUE(table);
    for (const cJSON* entry = table->child; entry; entry = entry->next) {
        for (const char* code : {"fa", "ar"}) {
            const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, code);
            if (!cJSON_IsString(text)) continue;
            const std::string s = text->valuestring;
            bool digit = s.find_first_of("0123456789") != std::string::npos;
            // Arabic-Indic U+0660..U+0669 and Persian U+06F0..U+06F9 in UTF-8
            for (std::size_t i = 0; i + 1 < s.size(); ++i) {
                // The casts matter where char is signed: 0xD9 would otherwise compare as a
                // negative number. As an example, U+0663 is the bytes D9 A3 and U+06F5 is DB B5.
                // Continuation bytes lie in 80..BF, so a pair that starts in the middle of a
                // character cannot match.
                const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
                if ((a == 0xD9 && b >= 0xA0 && b <= 0xA9) || (a == 0xDB && b >= 0xB0 && b <= 0xB9))
                    digit = true;
            }
            EXPECT_FALSE(digit) << entry->string << " " << code << ": " << s;
        }
    }
}

// Runs the build's table step on a changed copy of the table; returns its exit code and messages.
struct StepResult {
    // Stays -1 when the tool could not be started and is also used when a signal ended it, so
    // neither passes for the 0 or 1 the test expects.
    int code = -1;
    std::string messages;
};

// The work directory must exist beforehand, because the log is created in it. The tool's stderr
// goes to that log, and the call returns after the tool has ended.
StepResult runTableStep(const fs::path& table, const fs::path& work) {
    const fs::path tool = kAssets.parent_path() / "tools/assetc/texts/assetc_texts";
    const fs::path log = work / "log.txt";
    std::vector<std::string> args = {tool.string(),
                                     "table",
                                     table.string(),
                                     (kSource / "assets/names/text-keys.txt").string(),
                                     (kSource / "assets/src/texts/fonts.tsv").string(),
                                     (work / "out").string(),
                                     (work / "chars").string(),
                                     (kSource / "assets/src/voices").string()};
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The open takes place in the child, so this process keeps its own stderr.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    StepResult result;
    // Returns an error number rather than setting errno; zero means a child exists and must be
    // waited for. The path is used as given, without a search through PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting first means the log is complete when it is read below.
        waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.messages = readFile(log);
    return result;
}

TEST(TextTable, BuildStopsWithAClearMessageOnABrokenTable) {
    const fs::path tool = kAssets.parent_path() / "tools/assetc/texts/assetc_texts";
    if (!fs::exists(tool)) GTEST_SKIP() << "no table tool at " << tool;
    const std::string good = readFile(kSource / "assets/src/texts/kolirama.j");
    struct Case {
        const char* what;
        std::function<std::string()> table;
        const char* message;  // part of the expected complaint
    };
    // Parses the good table anew for each edit, so one case's damage does not carry over to the
    // next. The printed text is allocated by cJSON and handed to free by its owner.
    auto edited = [&](const std::function<void(cJSON*)>& edit) {
        Json t = parse(good);
        edit(t.get());
        std::unique_ptr<char, decltype(&free)> text(cJSON_Print(t.get()), free);
        return std::string(text.get());
    };
    auto entry = [](cJSON* t, const char* key) { return cJSON_GetObjectItemCaseSensitive(t, key); };
    // Each case breaks one thing and names the complaint it must cause. The tables are functions,
    // run when their case's turn comes; they refer to the locals above, which outlive the loop.
    const std::vector<Case> cases = {
        {"cut short", [&] { return good.substr(0, good.size() / 2); }, "not a JSON object"},
        {"a key missing",
         [&] { return edited([&](cJSON* t) { cJSON_DeleteItemFromObject(t, "paint_cut"); }); },
         "\"paint_cut\" is missing"},
        {"a language missing",
         [&] { return edited([&](cJSON* t) { cJSON_DeleteItemFromObject(entry(t, "games"), "ar"); }); },
         "\"games\", language \"ar\": no text"},
        {"an empty text",
         [&] {
             // The key is still present here, so this shows that an empty text is refused with the
             // same words as an absent one.
             return edited(
                 [&](cJSON* t) { cJSON_ReplaceItemInObject(entry(t, "yes"), "ko", cJSON_CreateString("")); });
         },
         "\"yes\", language \"ko\": no text"},
        {"the placeholder lost",
         [&] {
             return edited([&](cJSON* t) {
                 cJSON_ReplaceItemInObject(entry(t, "paint_x"), "ru", cJSON_CreateString("Раскрась."));
             });
         },
         "\"paint_x\", language \"ru\": lacks the placeholder"},
        {"a digit in Persian",
         [&] {
             return edited([&](cJSON* t) {
                 cJSON_ReplaceItemInObject(entry(t, "on"), "fa", cJSON_CreateString("روشن 1"));
             });
         },
         "\"on\", language \"fa\": holds a digit"},
    };
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path work = fs::temp_directory_path() / ("kolirama_texts_" + std::to_string(getpid()));
    for (const auto& c : cases) {
        // Starting empty matters for the last check of the loop: output left by an earlier run
        // would look like a packaged broken table.
        fs::remove_all(work);
        fs::create_directories(work);
        // The temporary stream is closed at the end of this statement, so the whole table is on
        // disk before the tool reads it.
        std::ofstream(work / "kolirama.j", std::ios::binary) << c.table();
        const StepResult r = runTableStep(work / "kolirama.j", work);
        EXPECT_EQ(r.code, 1) << c.what;
        // The exit code alone would also accept a table refused for some unrelated reason.
        EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << ": " << r.messages;
        EXPECT_FALSE(fs::exists(work / "out/kolirama.j")) << c.what << ": a broken table was packaged";
    }
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "kolirama.j", std::ios::binary) << good;
    EXPECT_EQ(runTableStep(work / "kolirama.j", work).code, 0);
    // The step must hand a good table on byte for byte, not parsed and printed again.
    EXPECT_EQ(readFile(work / "out/kolirama.j"), good);
    fs::remove_all(work);
}

}  // namespace
