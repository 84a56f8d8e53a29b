// A window that changes size as the game runs (a tablet turned, a page resized): the intro keeps
// what it shows, scaled whole into the window and centred; the main menu that follows is made for
// the new window and answers a tap where it now stands; a question is laid out again where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_run.h"

namespace {

using headlesstest::headless;
using headlesstest::HeadlessRun;
using headlesstest::parseJson;

// The index of the first trace line at or after `from` that holds `part`, or -1.
int lineWith(const HeadlessRun& run, const std::string& part, int from = 0) {
    for (int i = from; i < static_cast<int>(run.trace.size()); ++i)
        if (run.trace[static_cast<std::size_t>(i)].find(part) != std::string::npos) return i;
    return -1;
}

// The root of the first node dump at or after line `from`.
headlesstest::Json treeAfter(const HeadlessRun& run, int from) {
    const int line = lineWith(run, R"("ev":"tree")", from);
    return parseJson(line < 0 ? "{}" : run.trace[static_cast<std::size_t>(line)]);
}

double number(const cJSON* node, const char* key) {
    const cJSON* item = cJSON_GetObjectItem(node, key);
    return item ? item->valuedouble : -1;
}

TEST(HeadlessResize, TheIntroIsScaledWholeTheMenuMadeAgainAndAQuestionLaidOutAgain) {
    const std::string script =
        "wait 2\n"           // the intro, in landscape
        "window 720x1280\n"  // turned to portrait
        "wait 0.1\n"
        "dump\n"
        "wait 5\n"  // the main menu
        "dump\n"
        "tap 409 320\n"  // play, where it stands now
        "wait 1\n"
        "window 1280x720\n"  // and back to landscape during the question
        "wait 0.5\n"
        "dump\n";
    const HeadlessRun run = headless({"--seed", "3", "--window", "1280x720"}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    const int turned = lineWith(run, R"("ev":"window","window":[720,1280])");
    ASSERT_GT(turned, lineWith(run, R"("ev":"scene","name":"Intro")"));
    auto tree = treeAfter(run, turned);
    const cJSON* root = cJSON_GetObjectItem(tree.get(), "root");
    // Made for 1280 x 720, shown in 720 x 1280: 720 / 1280 of its size, centred up and down.
    EXPECT_EQ(number(root, "w"), 1280);
    EXPECT_NEAR(number(root, "sx"), 0.5625, 1e-3);  // the dump writes three decimals
    EXPECT_NEAR(number(root, "x"), 0, 1e-3);
    EXPECT_NEAR(number(root, "y"), (1280 - 720 * 0.5625) / 2, 0.01);

    const int menu = lineWith(run, R"("ev":"scene","name":"MainMenu")", turned);
    ASSERT_GT(menu, turned);
    tree = treeAfter(run, menu);
    root = cJSON_GetObjectItem(tree.get(), "root");
    EXPECT_EQ(number(root, "w"), 720);
    EXPECT_EQ(number(root, "h"), 1280);
    EXPECT_EQ(number(root, "sx"), 1);

    const int question = lineWith(run, R"("ev":"scene","name":"GameLayer")", menu);
    ASSERT_GT(question, menu) << "the tap on play in the turned window started no question";
    const int back = lineWith(run, R"("ev":"window","window":[1280,720])", question);
    ASSERT_GT(back, question);
    EXPECT_EQ(lineWith(run, R"("ev":"scene")", back), -1) << "the question was replaced";
    tree = treeAfter(run, back);
    root = cJSON_GetObjectItem(tree.get(), "root");
    EXPECT_EQ(number(root, "w"), 1280);
    EXPECT_EQ(number(root, "sx"), 1);
    // The screen at the design area's place in 1280 x 720: scale 1.125, 64 pixels from the left.
    const cJSON* screen = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "children"), 0);
    EXPECT_EQ(headlesstest::textOf(screen, "type"), "GameLayer");
    EXPECT_NEAR(number(screen, "sx"), 1.125, 1e-3);
    EXPECT_NEAR(number(screen, "x"), 64, 1e-3);
    EXPECT_NEAR(number(screen, "y"), 0, 1e-3);
}

}  // namespace
