// Biggest and smallest: one animal at the sizes 1.0, 0.85 and 0.7, the asked size the only right
// one, its fill at its own size; the question sounds crossed against the activity numbers.
#include "game/activities/game8_9.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

const Vec2 kSlots[3] = {{280, 412}, {512, 322}, {750, 404}};

class SizesTest : public GameTest {
  protected:
    // Both activities are handled as PickOneActivity, so n alone decides whether the biggest (8)
    // or the smallest (9) is asked.
    PickOneActivity* start(int n, std::initializer_list<std::uint32_t> content) {
        return playOnly<PickOneActivity>(n, content);
    }
};

}  // namespace

TEST_F(SizesTest, TheRightSlotDecidesEverySlotsSize) {
    const struct {
        int number;
        std::uint32_t rightSlot;
        // Sizes by slot. The right slot takes 1.0 in Game8 and 0.7 in Game9; the two sizes left go
        // to the other slots from left to right, the larger first. Game8 with right slot 1 gives
        // 0.85, 1.0, 0.7.
        float scales[3];
    } cases[] = {
        {8, 0, {1.0f, 0.85f, 0.7f}}, {8, 1, {0.85f, 1.0f, 0.7f}}, {8, 2, {0.85f, 0.7f, 1.0f}},
        {9, 0, {0.7f, 1.0f, 0.85f}}, {9, 1, {1.0f, 0.7f, 0.85f}}, {9, 2, {1.0f, 0.85f, 0.7f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Game" + std::to_string(c.number) + " right slot " + std::to_string(c.rightSlot));
        PickOneActivity* game = start(c.number, {0, 1, c.rightSlot});  // animal 2
        ASSERT_NE(game, nullptr);
        std::vector<ExpectedItem> expected;
        for (std::uint32_t i = 0; i < 3; ++i)
            expected.push_back({kSlots[i], "an2.png", c.scales[i], i == c.rightSlot, ""});
        expectItems(*game, expected);
    }
}

TEST_F(SizesTest, OneAnimalThreeTimesOverSeeds) {
    for (int n : {8, 9}) {
        for (std::uint64_t s = 1; s <= 8; ++s) {
            SCOPED_TRACE("Game" + std::to_string(n) + " seed " + std::to_string(s));
            seed(s);
            PickOneActivity* game = start(n, {});
            ASSERT_NE(game, nullptr);
            const std::vector<std::string> frames = itemFrames(*game);
            // The comparison covers the count as well as the frames: there must be exactly three,
            // each equal to the first.
            EXPECT_EQ(frames, std::vector<std::string>(3, frames[0]));
            const int right = rightItem(*game);
            ASSERT_GE(right, 0);
            // The right item is judged by its size here, since the seed leaves both slot and
            // animal open.
            EXPECT_EQ(game->items()[right]->scale(), n == 8 ? 1.0f : 0.7f);
        }
    }
}

TEST_F(SizesTest, TheBiggestIsAskedByTheNinthSoundAndTheSmallestByTheEighth) {
    useTexts(R"({"paint_biggest": {"ru": "Раскрась самого большого."},
                 "paint_smallest": {"ru": "Раскрась самого маленького."}})");
    // The numbers are crossed on purpose in this table: activity 8 is heard as "qgame9.mp3" and
    // activity 9 as "qgame8.mp3". Bringing them into line would ask for the wrong size.
    const struct {
        int number;
        const char* code;
        const char* heard;
        const char* banner;
    } cases[] = {
        {8, "en", "qgame9.mp3", "Can you paint the biggest one?"},
        {9, "en", "qgame8.mp3", "Can you paint the smallest one?"},
        {8, "ru", "ru_qgame9.mp3", "Раскрась самого большого."},
        {9, "ru", "ru_qgame8.mp3", "Раскрась самого маленького."},
        {8, "ar", "ar_qgame9.mp3", nullptr},
        {9, "jp", "jp_qgame8.mp3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Game") + std::to_string(c.number) + " " + c.code);
        setLanguage(c.code);
        const double t0 = now();
        PickOneActivity* game = start(c.number, {});
        ASSERT_NE(game, nullptr);
        wait(2);
        // The one-entry list also rules out a second sound during the two seconds, such as a
        // separate word for the size.
        EXPECT_EQ(withoutPageTurn(effects(t0)), std::vector<std::string>{c.heard});
        // The Arabic and Japanese rows have a null banner and check the sound alone.
        if (c.banner) {
            EXPECT_EQ(game->banner()->string(), c.banner);
        }
    }
}

TEST_F(SizesTest, AWrongSizeFrownsAtOnceAndTheRightOneIsPaintedAtItsSize) {
    // Right slot 1 in Game9 gives the sizes 1.0, 0.7, 0.85, so the first tap below hits the
    // biggest animal.
    PickOneActivity* game = start(9, {0, 3, 1});  // animal 4, the smallest in the middle
    ASSERT_NE(game, nullptr);
    wait(2);
    draws({2});  // wrong_3
    const double t = now();
    tap(*game->items()[0]);
    // Read straight after the tap, so a delayed frown would fail here.
    EXPECT_EQ(effects(t), std::vector<std::string>{"wrong_3.mp3"});
    // The wrong tap before it must not have closed the question, or this one could not finish it.
    tap(*game->items()[1]);
    EXPECT_TRUE(game->container()->isFinished());
    Sprite* fill = game->items()[1]->fill();
    EXPECT_TRUE(fill->isVisible());
    // The fill is a sprite with a scale of its own; left at 1.0 it would stand out over an animal
    // drawn at 0.7.
    EXPECT_EQ(fill->scale(), 0.7f);
    // The paint takes the colour active in the game layer rather than a fixed one.
    EXPECT_EQ(fill->color(), layer<GameLayer>()->getActiveColor());
}
