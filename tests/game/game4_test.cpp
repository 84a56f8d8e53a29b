// Paint the different one: three equal animals and one other, which is the only right one; the
// question in one sound; a wrong animal frowns at once.
#include "game/activities/game4.h"

#include <map>

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// Index i here is item i of the activity, so the draw for the odd animal's slot can be read as an
// index into this table.
const Vec2 kSlots[4] = {{282, 452}, {400, 282}, {602, 452}, {720, 282}};

class Game4Test : public GameTest {
  protected:
    // After the first value come the common animal, the odd one, repeated while it equals the
    // common one, and then the odd one's slot.
    Game4* start(std::initializer_list<std::uint32_t> content) { return playOnly<Game4>(4, content); }
};

}  // namespace

TEST_F(Game4Test, ThreeEqualAnimalsAndTheOddOneIsRight) {
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        Game4* game = start({});
        ASSERT_NE(game, nullptr);
        std::map<std::string, int> seen;
        for (const std::string& f : itemFrames(*game)) ++seen[f];
        // Two different frames alone would allow two pairs; with the count of 1 for the odd frame
        // below, the other three items must be equal.
        ASSERT_EQ(seen.size(), 2u);
        const int right = rightItem(*game);
        // Guards the index used on the next line.
        ASSERT_GE(right, 0);
        const std::string odd = itemFrames(*game)[right];
        EXPECT_EQ(seen[odd], 1);
        for (const auto& [frame, n] : seen)
            EXPECT_TRUE(frame.rfind("an", 0) == 0 && frame.size() == 7) << frame;
        std::vector<ExpectedItem> expected;
        for (int i = 0; i < 4; ++i)
            expected.push_back({kSlots[i], itemFrames(*game)[i], 0.95f, i == right, ""});
        expectItems(*game, expected);
    }
}

TEST_F(Game4Test, TheOddAnimalIsDrawnAgainUntilItDiffers) {
    // Draws count from 0 and wrap round the four animals: 1 is animal 2, and 5 is animal 2 again
    // because 5 modulo 4 is 1. Both are refused as the odd one, then 2 gives animal 3.
    Game4* game = start({0, 1, 1, 5, 2, 3});  // same 2; odd 2, 2, then 3; slot 3
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(itemFrames(*game), (std::vector<std::string>{"an2.png", "an2.png", "an2.png", "an3.png"}));
    EXPECT_EQ(rightItem(*game), 3);
}

TEST_F(Game4Test, TheQuestionIsOneSoundAndAWrongAnimalFrownsAtOnce) {
    useTexts(R"({"paint_different": {"ar": "لوّن الصورة المختلفة."}})");
    for (const char* code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        // Set before the start so that question, banner and frown come in this language.
        setLanguage(code);
        const bool english = std::string(code) == "en";
        const double t0 = now();
        Game4* game = start({0, 0, 1, 0});  // an1 an2 an1 an1
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->banner()->string(), english ? "Paint the different one." : "لوّن الصورة المختلفة.");
        wait(2);
        EXPECT_EQ(withoutPageTurn(effects(t0)),
                  std::vector<std::string>{english ? "qgame4.mp3" : "ar_qgame4.mp3"});
        draws({1});  // wrong_2
        const double t = now();
        tap(*game->items()[2]);
        // Checked without a wait: the animals have no word of their own, so the frown is the one
        // sound and comes with the tap, in the language of the question.
        EXPECT_EQ(effects(t), std::vector<std::string>{english ? "wrong_2.mp3" : "ar_wrong_2.mp3"});
        // The tap also changes the picture of the second kid at once, along with the sound.
        EXPECT_EQ(layer<GameLayer>()->getKids()[1]->frameName(), "girl4.png");
    }
}
