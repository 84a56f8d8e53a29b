// Paint by position: five copies of one animal in a cross, the asked position the only right one,
// English naming the position after "Can you paint", every other language one whole recording.
#include "game/activities/game13.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// Index, point and word go together: slot 1 at y 493 is "top" and slot 3 at y 253 is "bottom",
// since y grows upwards. Reordering these points without the word list in the first test breaks
// the match.
const Vec2 kCross[5] = {{350, 373}, {512, 493}, {674, 373}, {512, 253}, {512, 373}};

class Game13Test : public GameTest {
  protected:
    // The values stand in the order in which the activity takes its draws; in {0, 2, 4} the 2
    // gives animal 3 and the 4 gives slot 4, both counted from 0.
    Game13* start(std::initializer_list<std::uint32_t> content) { return playOnly<Game13>(13, content); }
};

}  // namespace

TEST_F(Game13Test, FiveCopiesOfOneAnimalAndOnlyTheAskedPositionIsRight) {
    const char* words[5] = {"left", "top", "right", "bottom", "middle"};
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        Game13* game = start({});
        ASSERT_NE(game, nullptr);
        // The first frame stands for the whole cross: it goes into the five expected items below,
        // so a copy that differs from it fails there.
        const std::string animal = itemFrames(*game)[0];
        ASSERT_TRUE(animal == "an1.png" || animal == "an2.png" || animal == "an3.png" || animal == "an4.png");
        const int right = rightItem(*game);
        // The index is used on the word list further down, so a negative result for "no right
        // item" has to stop the test here.
        ASSERT_GE(right, 0);
        std::vector<ExpectedItem> expected;
        for (int i = 0; i < 5; ++i) expected.push_back({kCross[i], animal, 0.6f, i == right, ""});
        expectItems(*game, expected);
        EXPECT_EQ(game->positionWord(), words[right]);
        EXPECT_EQ(game->banner()->string(), "Can you paint the " + game->positionWord() + " one?");
    }
}

TEST_F(Game13Test, EachPositionHasItsWordsAndSoundsInEnglishAndInFrench) {
    useTexts(R"({"paint_left": {"fr": "Peux-tu colorier celui de gauche ?"},
                 "paint_middle": {"fr": "Peux-tu colorier celui du milieu ?"}})");
    // The English rows go through the five slots; the French, Arabic, Japanese and Russian rows
    // share them out, so slots 0 to 4 are met once each among the whole recordings too.
    const struct {
        const char* code;
        std::uint32_t slot;
        const char* banner;
        std::vector<std::string> heard;  // the question's sounds
        double wordAfter;                // when the last of them starts
    } cases[] = {
        {"en", 0, "Can you paint the left one?", {"qgame13.mp3", "left.mp3"}, 0.8},
        {"en", 1, "Can you paint the top one?", {"qgame13.mp3", "top.mp3"}, 0.8},
        {"en", 2, "Can you paint the right one?", {"qgame13.mp3", "right.mp3"}, 0.8},
        {"en", 3, "Can you paint the bottom one?", {"qgame13.mp3", "bottom.mp3"}, 0.8},
        {"en", 4, "Can you paint the middle one?", {"qgame13.mp3", "middle.mp3"}, 0.8},
        // Recorded whole; the numbering does not follow the slots.
        {"fr", 0, "Peux-tu colorier celui de gauche ?", {"fr_qgame13-3.mp3"}, 0},
        {"fr", 4, "Peux-tu colorier celui du milieu ?", {"fr_qgame13-5.mp3"}, 0},
        {"ar", 1, "", {"ar_qgame13-1.mp3"}, 0},
        {"jp", 2, "", {"jp_qgame13-4.mp3"}, 0},
        {"ru", 3, "", {"ru_qgame13-2.mp3"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " slot " + std::to_string(c.slot));
        setLanguage(c.code);
        const double t0 = now();
        Game13* game = start({0, 2, c.slot});  // animal 3
        ASSERT_NE(game, nullptr);
        wait(2);
        EXPECT_EQ(withoutPageTurn(effects(t0)), c.heard);
        // For English the last sound is the position word, due 0.8 s after the start; in the other
        // rows it is the question itself, due at 0. One frame of slack is allowed because time
        // moves in frames.
        EXPECT_NEAR(whenHeard(c.heard.back(), t0) - t0, c.wordAfter, kFrameSeconds + 1e-6);
        if (*c.banner) {
            EXPECT_EQ(game->banner()->string(), c.banner);
        }
    }
}

TEST_F(Game13Test, TheCopiesSayNothingAWrongOneFrownsLateAndTheRightOneEndsTheQuestion) {
    Game13* game = start({0, 0, 4});  // animal 1, the middle asked
    ASSERT_NE(game, nullptr);
    // The position word starts 0.8 s into the question, so two seconds put it before t and leave
    // the tap's own sounds in effects(t).
    wait(2);
    // The draw has to be queued before the tap that uses it; it counts from 0, so 0 gives wrong_1.
    draws({0});  // wrong_1
    double t = now();
    tap(*game->items()[0]);
    wait(1);
    // The exact list shows that the tapped copy has no word of its own, though the frown still
    // keeps its 0.7 s delay.
    EXPECT_EQ(effects(t), std::vector<std::string>{"wrong_1.mp3"});
    EXPECT_NEAR(whenHeard("wrong_1.mp3", t) - t, 0.7, kFrameSeconds + 1e-6);

    draws({4});  // pencil5
    t = now();
    tap(*game->items()[4]);
    // Fill and finished state are read without a wait, so both have to change within the tap
    // itself.
    EXPECT_TRUE(game->items()[4]->fill()->isVisible());
    EXPECT_TRUE(game->container()->isFinished());
    wait(0.9);
    EXPECT_EQ(effects(t), (std::vector<std::string>{"pencil5.mp3", "magic.mp3", "magic.mp3"}));
}
