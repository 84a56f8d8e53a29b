// Paint all: the two faces of the asked mood or the three balloons are right; each right tap
// paints and praises, quick right taps praise once, and the last one ends the question.
#include "game/activities/game15_17.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// The slots run down a column before moving right, so two neighbours in the array share a column
// and a mood: slots 2 and 3 stand at x 512 and are the sad pair.
const Vec2 kFaces[6] = {{252, 266}, {252, 436}, {512, 266}, {512, 436}, {772, 266}, {772, 436}};
const Vec2 kSlots[4] = {{262, 424}, {422, 280}, {582, 424}, {742, 280}};

using PaintAllTest = GameTest;

}  // namespace

TEST_F(PaintAllTest, TheFacesStandStillAndThePairOfTheAskedMoodIsRight) {
    useTexts(R"({"paint_sad": {"fr": "Colorie tous les visages tristes."}})");
    const char* moods[3] = {"happy", "sad", "angry"};
    for (const char* code : {"en", "fr"}) {
        setLanguage(code);
        // English recordings carry no language prefix; the others have the code and an underscore,
        // as in "fr_sad.mp3".
        const std::string prefix = std::string(code) == "en" ? "" : std::string(code) + "_";
        for (std::uint32_t mood = 0; mood < 3; ++mood) {
            SCOPED_TRACE(std::string(code) + " " + moods[mood]);
            const double t0 = now();
            auto* game = playOnly<Game15>(15, {0, mood});
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->neededRightTaps(), 2);
            std::vector<ExpectedItem> expected;
            for (int n = 1; n <= 6; ++n) {
                // Integer division pairs the faces: 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give
                // 2. With mood 1 asked, faces 3 and 4 are the right ones.
                const int faceMood = (n - 1) / 2;
                expected.push_back({kFaces[n - 1], "face" + std::to_string(n) + ".png", 1,
                                    faceMood == static_cast<int>(mood), prefix + moods[faceMood] + ".mp3"});
            }
            expectItems(*game, expected);
            // An unprefixed language is English, whose banner is built from the mood word. The
            // French table above holds just the sad text, so mood 1 is the one French banner
            // compared.
            if (prefix.empty()) {
                EXPECT_EQ(game->banner()->string(), std::string("Paint all the ") + moods[mood] + " faces.");
            } else if (mood == 1) {
                EXPECT_EQ(game->banner()->string(), "Colorie tous les visages tristes.");
            }
            wait(1);
            // Recordings count from 1 and moods from 0, so the sad question, mood 1, is
            // "qgame15-2.mp3" with its language prefix.
            EXPECT_EQ(withoutPageTurn(effects(t0)),
                      std::vector<std::string>{prefix + "qgame15-" + std::to_string(mood + 1) + ".mp3"});
        }
    }
}

TEST_F(PaintAllTest, ThreeBalloonsAndAnotherObjectThatIsNeverABalloon) {
    for (std::uint64_t s = 1; s <= 16; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        auto* game = playOnly<Game17>(17, {});
        ASSERT_NE(game, nullptr);
        const std::vector<std::string> frames = itemFrames(*game);
        std::vector<ExpectedItem> expected;
        int others = 0;
        for (int i = 0; i < 4; ++i) {
            // Whether an item should be right is worked out from its frame, because the seed
            // decides which slot the other object takes.
            const bool balloon = frames[i] == "obj6.png";
            others += balloon ? 0 : 1;
            expected.push_back({kSlots[i], frames[i], 0.8f, balloon, ""});
        }
        // Four balloons would satisfy the item check, as each would be expected to be right; this
        // count is what demands the one other object.
        EXPECT_EQ(others, 1);
        expectItems(*game, expected);
        EXPECT_EQ(game->neededRightTaps(), 3);
        EXPECT_EQ(game->banner()->string(), "Paint all the balloons.");
    }
    // Draws count from 0: 5 means obj6, the balloon, which is refused as the other object and
    // drawn again, until 2 gives obj3.
    auto* game = playOnly<Game17>(17, {0, 5, 5, 2, 3});  // 6 and 6 drawn again, then 3; slot 3
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(itemFrames(*game), (std::vector<std::string>{"obj6.png", "obj6.png", "obj6.png", "obj3.png"}));
}

TEST_F(PaintAllTest, TheFirstHappyFacePraisesTheSecondEndsAndAWrongFaceSaysItsMood) {
    auto* game = playOnly<Game15>(15, {0, 0});  // happy
    ASSERT_NE(game, nullptr);
    wait(2);
    double t = now();
    // Index 4 is face 5, and 4 / 2 = 2 is the angry mood, so this tap is wrong while happy is
    // asked.
    tap(*game->items()[4]);  // an angry face
    wait(1);
    const std::vector<std::string> heard = effects(t);
    // Both entries are indexed below, so a shorter list must end the test first.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "angry.mp3");
    // No draw is set for this frown, so its number is left open and just the start of the name is
    // compared.
    EXPECT_EQ(heard[1].rfind("wrong_", 0), 0u) << heard[1];
    EXPECT_NEAR(whenHeard(heard[1], t) - t, 0.7, kFrameSeconds + 1e-6);

    t = now();
    tap(*game->items()[1]);
    EXPECT_TRUE(game->items()[1]->fill()->isVisible());
    // A painted face is switched off, so it can't be tapped a second time to make up the two right
    // taps needed.
    EXPECT_FALSE(game->items()[1]->isEnabled());
    EXPECT_FALSE(game->container()->isFinished());
    wait(1.5);
    EXPECT_NE(whenHeard("happy.mp3", t), -1);
    EXPECT_EQ(layer<GameLayer>()->getKids()[0]->frameName(), "boy2.png");  // praised
    tap(*game->items()[0]);
    EXPECT_TRUE(game->container()->isFinished());
    t = now();
    // The question is over, so the angry face that spoke and frowned earlier must now bring no
    // sound.
    tap(*game->items()[4]);
    EXPECT_TRUE(effects(t).empty());
}

TEST_F(PaintAllTest, TwoQuickBalloonsPraiseOnceAndAWrongObjectFrownsAtOnce) {
    // Draw 1 gives obj2 at the first try and the last 0 puts it in slot 0, which leaves slots 1 to
    // 3 to the balloons.
    auto* game = playOnly<Game17>(17, {0, 1, 0});  // obj2 in slot 0
    ASSERT_NE(game, nullptr);
    wait(2);
    draws({2});  // wrong_3
    double t = now();
    tap(*game->items()[0]);
    // Read without a wait: these objects have no word to say first, so the frown isn't held back
    // 0.7 s as it is behind a face's mood.
    EXPECT_EQ(effects(t), std::vector<std::string>{"wrong_3.mp3"});
    wait(2);

    t = now();
    tap(*game->items()[1]);
    // Half a second keeps the second right tap close enough to the first for both to share one
    // praise.
    wait(0.5);
    tap(*game->items()[2]);
    wait(2);
    std::size_t praise = 0;
    // The praise recording may vary, so names are counted by their common beginning.
    for (const std::string& name : effects(t)) praise += name.rfind("correct_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(praise, 1u);
    // The magic sound belongs to the painting and not to the praise, so two balloons give two of
    // them.
    EXPECT_EQ(count("magic.mp3"), 2u);
    EXPECT_FALSE(game->container()->isFinished());
    tap(*game->items()[3]);
    EXPECT_TRUE(game->container()->isFinished());
    // Starts at 1 because slot 0 holds the wrong object, which is not painted.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game->items()[i]->fill()->isVisible());
}
