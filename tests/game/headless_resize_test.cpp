// A window that changes size as the game runs (a tablet turned, a page resized): the main menu is
// made again for the new window and answers a tap where it now stands; a question keeps what it
// shows, scaled whole into the window and centred, until the next screen.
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

double number(const cJSON* node, const char* key) { return cJSON_GetObjectItem(node, key)->valuedouble; }

TEST(HeadlessResize, TheMenuIsMadeAgainForTheTurnedWindowAndAQuestionIsShownWholeInIt) {
    const std::string script =
        "wait 6\n"           // the main menu, in landscape
        "window 720x1280\n"  // turned to portrait
        "wait 0.5\n"
        "dump\n"
        "tap 409 320\n"  // play, where it stands now
        "wait 1\n"
        "window 1280x720\n"  // and back to landscape during the question
        "wait 0.5\n"
        "dump\n";
    const HeadlessRun run = headless({"--seed", "3", "--window", "1280x720"}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    const int turned = lineWith(run, R"("ev":"window","window":[720,1280])");
    ASSERT_GT(turned, lineWith(run, R"("ev":"scene","name":"MainMenu")"));
    const int remade = lineWith(run, R"("ev":"scene","name":"MainMenu")", turned);
    ASSERT_GT(remade, turned) << "the menu was not made again";
    const int portraitDump = lineWith(run, R"("ev":"tree")", turned);
    ASSERT_GT(portraitDump, remade);
    auto tree = parseJson(run.trace[static_cast<std::size_t>(portraitDump)]);
    const cJSON* root = cJSON_GetObjectItem(tree.get(), "root");
    EXPECT_EQ(number(root, "w"), 720);
    EXPECT_EQ(number(root, "h"), 1280);
    EXPECT_EQ(number(root, "sx"), 1);

    const int question = lineWith(run, R"("ev":"scene","name":"GameLayer")", portraitDump);
    ASSERT_GT(question, portraitDump) << "the tap on play in the turned window started no question";
    const int back = lineWith(run, R"("ev":"window","window":[1280,720])", question);
    ASSERT_GT(back, question);
    EXPECT_EQ(lineWith(run, R"("ev":"scene")", back), -1) << "the question was replaced";
    tree = parseJson(run.trace[static_cast<std::size_t>(lineWith(run, R"("ev":"tree")", back))]);
    root = cJSON_GetObjectItem(tree.get(), "root");
    // Made for 720 x 1280, shown in 1280 x 720: 720 / 1280 of its size, centred across.
    EXPECT_EQ(number(root, "w"), 720);
    EXPECT_NEAR(number(root, "sx"), 0.5625, 1e-3);  // the dump writes three decimals
    EXPECT_NEAR(number(root, "x"), (1280 - 720 * 0.5625) / 2, 0.01);
    EXPECT_NEAR(number(root, "y"), 0, 1e-3);
}

}  // namespace
