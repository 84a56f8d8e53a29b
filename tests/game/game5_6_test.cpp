// Tallest and shortest robot: one robot of each height, all of one model, the asked height the
// only right one; the question in one sound; a wrong robot frowns at once.
#include "game/activities/game5_6.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// One row per activity number: what differs between the two is the height that counts as right,
// the banner and the question's sound. Every test below runs once for each row.
struct Twin {
    int number;
    char rightHeight;  // the frame's last letter: a short, b middle, c tall
    const char* banner;
    const char* key;
    const char* sound;
};

// The case's name in test names, not its bytes.
void PrintTo(const Twin& twin, std::ostream* os) { *os << "Game" << twin.number; }

const Twin kTwins[] = {
    {5, 'c', "Paint the tallest robot.", "paint_tallest", "qgame5.mp3"},
    {6, 'a', "Paint the shortest robot.", "paint_shortest", "qgame6.mp3"},
};

// The slots from left to right, in the order of the activity's items: 218 units apart and centred
// on x = 512.
const Vec2 kRow[3] = {{294, 370}, {512, 370}, {730, 370}};

class RobotTest : public GameTest, public ::testing::WithParamInterface<Twin> {
  protected:
    PickOneActivity* start(std::initializer_list<std::uint32_t> content) {
        return playOnly<PickOneActivity>(GetParam().number, content);
    }
};

}  // namespace

TEST_P(RobotTest, OneRobotOfEachHeightAllOfOneModelAndTheAskedOneRight) {
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        PickOneActivity* game = start({});
        ASSERT_NE(game, nullptr);
        const std::vector<std::string> frames = itemFrames(*game);
        // Gathers one letter per slot. Sorted, it must read "abc", so a height missing or used
        // twice fails, whatever slot each one stands in.
        std::string heights;
        std::vector<ExpectedItem> expected;
        for (int i = 0; i < 3; ++i) {
            // An assertion, not an expectation, because the lines below index into the name:
            // "r2c.png" has the model in its first two characters and the height in the third.
            ASSERT_EQ(frames[i].size(), 7u) << frames[i];  // "r2c.png"
            EXPECT_EQ(frames[i].substr(0, 2), frames[0].substr(0, 2));
            const char height = frames[i][2];
            heights += height;
            expected.push_back({kRow[i], frames[i], 0.95f, height == GetParam().rightHeight, ""});
        }
        std::sort(heights.begin(), heights.end());
        EXPECT_EQ(heights, "abc");
        EXPECT_GE(frames[0][1], '1');
        EXPECT_LE(frames[0][1], '3');
        expectItems(*game, expected);
    }
}

// The 0 in front is used up before the heights. A height is 1 + draw, drawn again while taken: 1
// gives 2 (b), 1 is taken, 2 gives 3 (c), 2 and 1 are taken, 0 gives 1 (a); the last 2 gives model
// 3. So the tall robot stands at index 1 and the short one at index 2.
TEST_P(RobotTest, TheDrawsGiveTheSlotsTheirHeightsAndTheModel) {
    // Heights 2, then 2 again and 3, then 3 and 2 again and 1; model 3.
    PickOneActivity* game = start({0, 1, 1, 2, 2, 1, 0, 2});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(itemFrames(*game), (std::vector<std::string>{"r3b.png", "r3c.png", "r3a.png"}));
    EXPECT_EQ(rightItem(*game), GetParam().rightHeight == 'c' ? 1 : 2);
}

TEST_P(RobotTest, TheQuestionIsOneSoundInEveryLanguage) {
    useTexts(R"({"paint_tallest": {"fr": "Colorie le robot le plus grand."},
                 "paint_shortest": {"fr": "Colorie le robot le plus petit."}})");
    const std::string sound = GetParam().sound;
    const struct {
        const char* code;
        std::string heard;
        // Null where only the sound is compared.
        const char* banner;
    } cases[] = {
        {"en", sound, GetParam().banner},
        {"fr", "fr_" + sound,
         GetParam().number == 5 ? "Colorie le robot le plus grand." : "Colorie le robot le plus petit."},
        {"ar", "ar_" + sound, nullptr},
        {"jp", "jp_" + sound, nullptr},
        {"ru", "ru_" + sound, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        // Taken before the screen starts, so the exact comparison with t0 below shows that the
        // question comes without any delay.
        const double t0 = now();
        PickOneActivity* game = start({});
        ASSERT_NE(game, nullptr);
        // Long enough for a second part of the question to show up as an extra sound in the list.
        wait(2);
        EXPECT_EQ(withoutPageTurn(effects(t0)), std::vector<std::string>{c.heard});
        EXPECT_EQ(whenHeard(c.heard, t0), t0);
        if (c.banner) {
            EXPECT_EQ(game->banner()->string(), c.banner);
        }
    }
}

TEST_P(RobotTest, AWrongRobotFrownsAtOnceEachTimeAndNothingAfterTheRightOne) {
    PickOneActivity* game = start({0, 0, 1, 2});  // heights 1 2 3
    ASSERT_NE(game, nullptr);
    wait(2);
    const int right = rightItem(*game);
    // With heights 1 2 3 the tallest is at index 2, which makes 0 the wrong one; the shortest is
    // at 0, which makes it 1.
    const int wrong = right == 0 ? 1 : 0;
    auto* screen = layer<GameLayer>();
    // The draw picks the recording, 0 giving wrong_1 and 1 giving wrong_2. The same robot is
    // tapped in both rounds, so it has to stay enabled after the first.
    for (std::uint32_t w : {0u, 1u}) {
        draws({w});
        const double t = now();
        tap(*game->items()[wrong]);
        // Read with no wait after the tap: a frown put off by even a short delay would be absent
        // here.
        EXPECT_EQ(effects(t), std::vector<std::string>{"wrong_" + std::to_string(w + 1) + ".mp3"});
        EXPECT_EQ(screen->getKids()[0]->frameName(), "boy4.png");
        EXPECT_TRUE(game->items()[wrong]->isEnabled());
    }
    tap(*game->items()[right]);
    EXPECT_TRUE(game->container()->isFinished());
    // Taken after the right tap, to keep that tap's own feedback out of the list that must be
    // empty.
    const double after = now();
    tap(*game->items()[wrong]);
    EXPECT_TRUE(effects(after).empty());
}

// The generator turns the number into the test's suffix, Game5 or Game6; GoogleTest needs these to
// be unique.
INSTANTIATE_TEST_SUITE_P(Twins, RobotTest, ::testing::ValuesIn(kTwins),
                         [](const auto& info) { return "Game" + std::to_string(info.param.number); });
