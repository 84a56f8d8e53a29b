// Paint the letter: which letters stand where, what the banner says and which sound names each
// language hears.
#include "game/activities/game1.h"

#include "fixture.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

class Game1Test : public GameTest {
  protected:
    Game1* start(std::uint32_t firstLetterDraw, std::uint32_t correctDraw) {
        draws({0, firstLetterDraw, correctDraw, 2});
        run(screens::questionScreen());
        return dynamic_cast<Game1*>(find(mainLayer(), "Game1"));
    }
};

}  // namespace

TEST_F(Game1Test, LettersFollowEachOtherAndWrapFromZToA) {
    Game1* game = start(24, 0);  // L0 = 25, "Y"
    ASSERT_NE(game, nullptr);
    // Letters count from 1 to 26, and the one after 26 is 1 again, so Y is followed by Z, A and B.
    EXPECT_EQ(game->letters(), (std::array<int, 4>{25, 26, 1, 2}));
    const std::vector<std::string> frames = {"abc25.png", "abc26.png", "abc1.png", "abc2.png"};
    const std::vector<Vec2> points = {{242, 442}, {432, 312}, {620, 442}, {804, 312}};
    for (int i = 0; i < 4; ++i) {
        ItemChoice* item = game->items()[static_cast<std::size_t>(i)];
        EXPECT_EQ(item->normalImage()->frameName(), frames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(item->position(), points[static_cast<std::size_t>(i)]);
        // The correct draw was 0, which makes the first item right, whatever letter it shows.
        EXPECT_EQ(item->correct, i == 0);
        auto* fill = item->fill();
        ASSERT_NE(fill, nullptr);
        // The fill is a separate sprite with the letter's frame name behind "f-". It has to share
        // the item's point to cover it, and stays hidden until the letter is painted.
        EXPECT_EQ(fill->frameName(), "f-" + frames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(fill->position(), points[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(fill->isVisible());
    }
}

TEST_F(Game1Test, EnglishBannerNamesTheAskedLetter) {
    Game1* game = start(0, 0);  // A B C D, "A" asked
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->banner(), nullptr);
    EXPECT_EQ(game->banner()->string(), "Paint the letter A.");
    // This text fits at full size; the shrinking case is tested with the Russian banner further
    // down.
    EXPECT_EQ(game->banner()->scale(), 1.0f);
    EXPECT_EQ(game->banner()->position(), (Vec2{512, 597}));
}

struct LanguageCase {
    const char* code;
    const char* question;
    const char* askedLetter;
    // Seconds from the start of the question to the letter's name; it depends on the language,
    // from 0.01 for Japanese to 2.45 for "tc".
    double delay;
    const char* itemSound;  // what tapping the "B" item says
};

// The case's name in test names, not its bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

// Game1Test brings start() and the fixture, and the parameter interface brings GetParam(), so the
// one test body runs once per language.
class Game1Language : public Game1Test, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Game1Language, HearsItsOwnSoundNames) {
    const LanguageCase& c = GetParam();
    // The language has to be set before start(), as the question is heard and the items get their
    // sound names while the activity comes up.
    setLanguage(c.code);
    Game1* game = start(0, 2);  // A B C D, "C" asked
    ASSERT_NE(game, nullptr);
    // The question starts at time 0, so the time of the letter below can be compared with the
    // delay directly.
    EXPECT_EQ(whenHeard(c.question), 0);
    // Longer than the longest delay in the table, 2.45 s.
    wait(3);
    EXPECT_NEAR(whenHeard(c.askedLetter), c.delay, kFrameSeconds + 1e-6);
    // C is asked but B is looked at, as the name of a tapped letter may stay English where the
    // question does not: "tc" asks with "tc_l3.mp3" and keeps "l2.mp3".
    EXPECT_EQ(game->items()[1]->soundName, c.itemSound);
}

// Letter names are localised where they differ from English; elsewhere the tapped letter keeps
// the English sound while the question always speaks the language.
INSTANTIATE_TEST_SUITE_P(
    Languages, Game1Language,
    ::testing::Values(LanguageCase{"en", "qgame1.mp3", "l3.mp3", 1.6, "l2.mp3"},
                      LanguageCase{"tc", "tc_qgame1.mp3", "tc_l3.mp3", 2.45, "l2.mp3"},
                      LanguageCase{"fr", "fr_qgame1.mp3", "fr_l3.mp3", 1.45, "fr_l2.mp3"},
                      LanguageCase{"jp", "jp_qgame1.mp3", "jp_l3.mp3", 0.01, "l2.mp3"},
                      LanguageCase{"ge", "ge_qgame1.mp3", "ge_l3.mp3", 2.0, "ge_l2.mp3"},
                      LanguageCase{"sp", "sp_qgame1.mp3", "sp_l3.mp3", 1.06, "sp_l2.mp3"},
                      LanguageCase{"bp", "bp_qgame1.mp3", "bp_l3.mp3", 1.26, "bp_l2.mp3"},
                      LanguageCase{"ru", "ru_qgame1.mp3", "ru_l3.mp3", 1.3, "l2.mp3"}),
    [](const auto& info) { return std::string(info.param.code); });

TEST_F(Game1Test, SpeakerAsksTheSameLetterAgain) {
    Game1* game = start(5, 3);  // F G H I, "I" asked
    ASSERT_NE(game, nullptr);
    // The first asking names its letter 1.6 s in, so after two seconds t0 separates it from the
    // repeat.
    wait(2);
    const double t0 = now();
    tap(Vec2{981, 597});
    wait(2);
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"qgame1.mp3", "l9.mp3"}));
    // Asking again must not draw new letters.
    EXPECT_EQ(game->letters(), (std::array<int, 4>{6, 7, 8, 9}));

    // Also once the question is answered.
    tap(*game->items()[3]);
    wait(0.5);
    const double t1 = now();
    tap(Vec2{981, 597});
    // No time passes after the tap, so the letter, due 1.6 s later, is not in the list yet.
    EXPECT_EQ(effects(t1), std::vector<std::string>{"qgame1.mp3"});
}

TEST_F(Game1Test, ATableBannerTooWideShrinksToFitAndAShortOneKeepsItsSize) {
    setLanguage("ru");
    Game1* game = start(0, 1);
    ASSERT_NE(game, nullptr);
    Label* banner = game->banner();
    if (banner->contentSize().width == 0) GTEST_SKIP() << "no system font for labels";
    EXPECT_EQ(banner->string().substr(banner->string().size() - 2), " B");
    EXPECT_LT(banner->scale(), 1.0f);
    // On a window of the design's width the buttons leave 2 x (512 - 43 - 38.5 - 10) units.
    EXPECT_LE(banner->contentSize().width * banner->scale(), 841.0f);
    EXPECT_GT(banner->contentSize().width * (banner->scale() + 0.01f), 841.0f);

    setLanguage("fr");
    store().setInt(keys::lastQuestionNumber, 7);
    director().replaceScene(screens::questionScreen());
    draws({0, 0, 1});
    step();
    game = dynamic_cast<Game1*>(find(mainLayer(), "Game1"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->banner()->string(), "Colorie la lettre B.");
    EXPECT_EQ(game->banner()->scale(), 1.0f);
}
