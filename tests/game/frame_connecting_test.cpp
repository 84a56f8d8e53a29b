// The connecting activities played as a child plays them: lines dragged from a picture to its
// partner, dropped beside it, taken away by the system, drawn with two fingers, and the three
// connections that finish a question. The made-up pictures are 100 x 100, so a letter at scale
// 0.8 answers to touches within 52 units of its centre.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/platform/random.h"
#include "fixture.h"
#include "game/activities/game18.h"
#include "game/activities/game3.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

class ConnectingTest : public GameTest {
  protected:
    // Starts activity n (3 or 18) alone, with the content draws given after the activity's own.
    ConnectingActivity* start(int n, std::initializer_list<std::uint32_t> content) {
        started_ = playOnly(n, content);
        return dynamic_cast<ConnectingActivity*>(find(mainLayer(), n == 3 ? "Game3" : "Game18"));
    }
    // Letters Y Z A: capitals Y Z A above (y 450), small letters a z y below (y 250).
    ConnectingActivity* letters() { return start(18, {24, 0, 1, 2, 2, 1, 0}); }

    // A finger put down at `from`, slid to `to` in a few moves, lifted there.
    void drag(Vec2 from, Vec2 to, int id = 1) {
        press(from, id);
        for (int i = 1; i <= 3; ++i) {
            const float f = static_cast<float>(i) / 3;
            move(from + (to - from) * f, id);
        }
        release(to, id);
    }

    std::size_t wrongVoices(double from) const {
        std::size_t n = 0;
        for (const std::string& name : effects(from)) n += name.rfind("wrong_", 0) == 0 ? 1 : 0;
        return n;
    }
    std::string boyFrame() const {
        return find(mainLayer(), "GameLayer")
                   ? dynamic_cast<GameLayer*>(mainLayer())->getKids()[0]->frameName()
                   : "";
    }
    double started_ = 0;
};

std::vector<std::string> frames(const std::vector<ItemChoice18*>& row) {
    std::vector<std::string> out;
    for (const ItemChoice18* item : row) out.push_back(item->frameName());
    return out;
}

std::vector<Vec2> points(const std::vector<ItemChoice18*>& row) {
    std::vector<Vec2> out;
    for (const ItemChoice18* item : row) out.push_back(item->position());
    return out;
}

constexpr Vec2 kY{260, 450}, kZ{512, 450}, kA{764, 450};  // capitals
constexpr Vec2 kSmallA{260, 250}, kSmallZ{512, 250}, kSmallY{764, 250};

}  // namespace

TEST_F(ConnectingTest, PairsFollowEachOtherAndWrapInTheirRows) {
    struct Case {
        int activity;
        std::initializer_list<std::uint32_t> draws;
        std::vector<std::string> rowA, rowB;
        std::vector<Vec2> pointsA, pointsB;
        float scaleA, scaleB;
    };
    const Case cases[] = {
        // Animals 3 4 1: parents below in the order drawn, babies above in theirs.
        {3,
         {2, 1, 0, 2, 0, 2, 1},
         {"an4.png", "an3.png", "an1.png"},
         {"an3.png", "an1.png", "an4.png"},
         {{260, 270}, {512, 270}, {764, 270}},
         {{260, 470}, {512, 470}, {764, 470}},
         0.8f,
         0.45f},
        // Letters Y Z A: capitals above, small letters below.
        {18,
         {24, 0, 1, 2, 2, 1, 0},
         {"abc25.png", "abc26.png", "abc1.png"},
         {"labc1.png", "labc26.png", "labc25.png"},
         {kY, kZ, kA},
         {kSmallA, kSmallZ, kSmallY},
         0.8f,
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        ConnectingActivity* game = start(c.activity, c.draws);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(frames(game->rowA()), c.rowA);
        EXPECT_EQ(frames(game->rowB()), c.rowB);
        EXPECT_EQ(points(game->rowA()), c.pointsA);
        EXPECT_EQ(points(game->rowB()), c.pointsB);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(game->rowA()[i]->scale(), c.scaleA);
            EXPECT_EQ(game->rowA()[i]->baseScale, c.scaleA);
            EXPECT_EQ(game->rowB()[i]->baseScale, c.scaleB);
            EXPECT_EQ(game->rowA()[i]->soundName.empty(), c.activity == 3);
            EXPECT_FALSE(game->lines()[i]->isVisible());
        }
        EXPECT_GE(whenHeard(c.activity == 3 ? "qgame3.mp3" : "qgame18.mp3", started_), 0);
    }
}

// Letters say their names as each language names letters; the question is always the language's.
TEST_F(ConnectingTest, LettersSpeakTheirLanguagesNames) {
    struct Case {
        const char* code;
        const char* question;
        std::vector<std::string> sounds;  // of the capitals Y Z A
    };
    const Case cases[] = {
        {"en", "qgame18.mp3", {"l25.mp3", "l26.mp3", "l1.mp3"}},
        {"fr", "fr_qgame18.mp3", {"fr_l25.mp3", "fr_l26.mp3", "fr_l1.mp3"}},
        {"jp", "jp_qgame18.mp3", {"l25.mp3", "l26.mp3", "l1.mp3"}},
        {"ar", "ar_qgame18.mp3", {"l25.mp3", "l26.mp3", "l1.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        ConnectingActivity* game = letters();
        ASSERT_NE(game, nullptr);
        std::vector<std::string> sounds;
        for (const ItemChoice18* item : game->rowA()) sounds.push_back(item->soundName);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_GE(whenHeard(c.question, started_), 0);
    }
}

TEST_F(ConnectingTest, TheLineFollowsTheFingerInTheCrayonsColour) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    tap(*dynamic_cast<GameLayer*>(mainLayer())->crayonMenu()->items()[3]);
    press(kY);
    Sprite* line = game->lines()[0];
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->position(), kY);
    EXPECT_EQ(line->scaleX(), 0);
    struct Case {
        Vec2 to;
        float rotation;  // degrees, clockwise
        float scaleX;
    };
    // The angle comes from 3.1416, not pi: straight up leans 0.0002 degrees short of -90.
    const Case cases[] = {
        {{260 + 776, 450}, 0, 1},
        {{260, 550}, -89.99979f, 100.0f / 776},
        {{764, 250}, 21.64438f, 542.0f / 776},  // 542.2 units, cut to whole ones
        {{100.7f, 450}, -179.99958f, 159.0f / 776},
    };
    for (const Case& c : cases) {
        move(c.to);
        EXPECT_NEAR(line->rotation(), c.rotation, 1e-4) << c.to.x << " " << c.to.y;
        EXPECT_FLOAT_EQ(line->scaleX(), c.scaleX);
        EXPECT_EQ(line->color(), (Color3{230, 0, 0}));
    }
    // The picture held grows by 1.3 in 0.2 s.
    wait(0.2);
    EXPECT_FLOAT_EQ(game->rowA()[0]->scale(), 0.8f * 1.3f);
    EXPECT_EQ(game->rowA()[1]->scale(), 0.8f);
}

TEST_F(ConnectingTest, ALetterDroppedOnItsPartnerConnectsAndSaysItsName) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    drag(kY, kSmallY + Vec2{48, -48});  // within the 12 units around the small y
    const double at = now() - kFrameSeconds;
    EXPECT_EQ(game->connectionsMade(), 1);
    EXPECT_TRUE(game->rowA()[0]->done);
    EXPECT_TRUE(game->rowB()[2]->done);
    EXPECT_EQ(game->selectedItem(), nullptr);
    EXPECT_TRUE(game->lines()[0]->isVisible());
    // The praise starts 0.01 s later, within the same frame.
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"pop.mp3", "line.mp3", "l25.mp3", "magic.mp3"}));
    wait(2);
    const std::vector<std::string> later = effects(at + 1.2);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0].rfind("correct_", 0), 0u) << later[0];
    // Both letters pulse between 0.9 and 0.8 for ever.
    for (ItemChoice18* item : {game->rowA()[0], game->rowB()[2]}) {
        float low = 2, high = 0;
        for (int i = 0; i < 60; ++i) {
            step();
            low = std::min(low, item->scale());
            high = std::max(high, item->scale());
        }
        EXPECT_NEAR(low, 0.8f, 0.01f);
        EXPECT_NEAR(high, 0.9f, 0.01f);
    }
    // The next line starts at its own point.
    press(kZ);
    EXPECT_TRUE(game->lines()[1]->isVisible());
    EXPECT_EQ(game->lines()[1]->position(), kZ);
}

TEST_F(ConnectingTest, ABabyDraggedToItsParentConnectsBothWaysAndBothStayBig) {
    ConnectingActivity* game = start(3, {2, 1, 0, 2, 0, 2, 1});  // parents 4 3 1, babies 3 1 4
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    drag({260, 470}, {512, 270});  // baby 3 up to parent 3: a drag may start in either row
    const double at = now() - kFrameSeconds;
    EXPECT_EQ(game->connectionsMade(), 1);
    EXPECT_EQ(effects(t0), std::vector<std::string>{"pop.mp3"});
    wait(1);
    EXPECT_FLOAT_EQ(game->rowB()[0]->scale(), 0.45f * 1.2f);
    EXPECT_FLOAT_EQ(game->rowA()[1]->scale(), 0.8f * 1.2f);
    EXPECT_NEAR(whenHeard("magic.mp3", t0), at + 0.6, kFrameSeconds + 1e-6);
}

TEST_F(ConnectingTest, ADropAnywhereButOnThePartnerTakesTheLineBackAndFrowns) {
    struct Case {
        const char* name;
        Vec2 to;
    };
    const Case cases[] = {
        {"on the picture it started on", kY}, {"on another capital", kZ},
        {"on a wrong small letter", kSmallA}, {"on empty space", {512, 350}},
        {"outside the window", {1100, -30}},
    };
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t0 = now();
        drag(kY, c.to);
        EXPECT_EQ(game->connectionsMade(), 0);
        EXPECT_EQ(game->selectedItem(), nullptr);
        EXPECT_FALSE(game->lines()[0]->isVisible());
        EXPECT_EQ(game->lines()[0]->scaleX(), 0);
        EXPECT_EQ(wrongVoices(t0), 1u);
        EXPECT_EQ(boyFrame(), "boy4.png");
        EXPECT_EQ(count("pop.mp3"), 0u);
        wait(2);
        EXPECT_EQ(game->rowA()[0]->scale(), 0.8f);
        EXPECT_FALSE(game->rowA()[0]->done);
    }
    // A tap without moving counts the same.
    const double t0 = now();
    tap(kZ);
    EXPECT_EQ(wrongVoices(t0), 1u);
}

TEST_F(ConnectingTest, ATouchOnNothingOrOnAConnectedPictureDrawsNothing) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    drag(kY, kSmallY);
    ASSERT_EQ(game->connectionsMade(), 1);
    wait(3);
    for (Vec2 at : {Vec2{512, 350}, Vec2{512, 597}, kY, kSmallY}) {
        const double t0 = now();
        drag(at, kSmallA);
        EXPECT_EQ(game->selectedItem(), nullptr);
        EXPECT_FALSE(game->lines()[1]->isVisible());
        EXPECT_TRUE(effects(t0).empty()) << at.x << " " << at.y;
    }
}

TEST_F(ConnectingTest, ADragTheSystemTakesAwayLeavesNothingHalfDrawnAndNoFrown) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    struct Case {
        const char* name;
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"the touch cancelled", [this] { cancel(); }},
        {"the game sent to the background",
         [this] {
             director().pause();
             step();
             director().resume();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t0 = now();
        press(kZ);
        move({512, 350});
        c.takeAway();
        EXPECT_EQ(game->selectedItem(), nullptr);
        EXPECT_FALSE(game->lines()[0]->isVisible());
        wait(0.3);
        EXPECT_EQ(game->rowA()[1]->scale(), 0.8f);
        EXPECT_EQ(wrongVoices(t0), 0u);
        EXPECT_EQ(boyFrame(), "boy1.png");
        // The finger's later lift gives nothing; the next drag starts from its own point.
        release(kSmallZ);
        EXPECT_EQ(game->connectionsMade(), 0);
        drag(kA, kSmallA);
        EXPECT_EQ(game->connectionsMade(), 1);
        EXPECT_EQ(game->lines()[0]->position(), kA);
        // Undo for the next case: a fresh question.
        game = letters();
        ASSERT_NE(game, nullptr);
        wait(3);
    }
}

TEST_F(ConnectingTest, ASecondFingerDrawsNoLineWhileTheFirstOneDoes) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    press(kY, 1);
    press(kZ, 2);
    EXPECT_EQ(game->selectedItem(), game->rowA()[0]);
    move(kSmallA, 2);
    release(kSmallZ, 2);  // Z's partner, but this finger holds no line
    EXPECT_EQ(game->connectionsMade(), 0);
    EXPECT_TRUE(effects(t0).empty());
    wait(0.3);
    EXPECT_EQ(game->rowA()[1]->scale(), 0.8f);
    // The speaker still answers a second finger.
    press({981, 597}, 3);
    release({981, 597}, 3);
    EXPECT_EQ(effects(t0), std::vector<std::string>{"qgame18.mp3"});
    move(kSmallY, 1);
    release(kSmallY, 1);
    EXPECT_EQ(game->connectionsMade(), 1);
}

TEST_F(ConnectingTest, ThreeConnectionsFinishTheQuestion) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    drag(kY, kSmallY);
    wait(2);
    drag(kSmallZ, kZ);  // from below
    wait(2);
    const double t0 = now();
    drag(kA, kSmallA);
    const double at = now() - kFrameSeconds;
    EXPECT_EQ(game->connectionsMade(), 3);
    EXPECT_TRUE(game->container()->isFinished());
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"pop.mp3", "line.mp3", "l1.mp3", "magic.mp3"}));
    for (Sprite* line : game->lines()) EXPECT_TRUE(line->isVisible());
    // Every picture is connected: nothing more can be drawn.
    press(kZ);
    EXPECT_EQ(game->selectedItem(), nullptr);
    release(kZ);
    wait(1.2);
    EXPECT_EQ(boyFrame(), "boy3.png");
    std::size_t cheers = 0;
    for (const std::string& name : effects(t0)) cheers += name.rfind("happy", 0) == 0 ? 1 : 0;
    EXPECT_EQ(cheers, 1u);
    // The next question 3.5 s after the last connection.
    while (now() < at + 3.4) step();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
    wait(0.2);
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 1);
}

TEST_F(ConnectingTest, PressingBackMidDragLeavesNothingBehind) {
    ConnectingActivity* game = letters();
    ASSERT_NE(game, nullptr);
    wait(3);
    press(kY, 1);
    move({400, 350}, 1);
    press({43, 597}, 2);  // the back button, with the other hand
    release({43, 597}, 2);
    step();
    EXPECT_EQ(mainLayer()->typeName(), "MainMenu");
    const double t0 = now();
    move(kSmallY, 1);
    release(kSmallY, 1);
    wait(1);
    EXPECT_EQ(wrongVoices(t0), 0u);
    EXPECT_EQ(count("pop.mp3"), 0u);
}

TEST_F(ConnectingTest, TheLastConnectionSoonAfterAnotherIsNotFollowedByPraise) {
    ConnectingActivity* game = start(3, {2, 1, 0, 2, 0, 2, 1});  // parents 4 3 1, babies 3 1 4
    ASSERT_NE(game, nullptr);
    wait(3);
    drag({260, 470}, {512, 270});
    wait(3);
    drag({512, 470}, {764, 270});
    const double t0 = now();
    drag({764, 470}, {260, 270});  // within the 0.6 s before the praise of the one before
    ASSERT_EQ(game->connectionsMade(), 3);
    wait(3);
    for (const std::string& name : effects(t0)) EXPECT_NE(name.rfind("correct_", 0), 0u) << name;
    EXPECT_EQ(boyFrame(), "boy3.png");
}

// Over many questions: three pairs in a row of the ring, each once in each row, one per column.
TEST_F(ConnectingTest, EveryQuestionHoldsThreeNeighbouringPairsOncePerRow) {
    for (const int activity : {3, 18}) {
        const int ring = activity == 3 ? 4 : 26;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(std::to_string(activity) + " seed " + std::to_string(seed));
            auto random = std::make_unique<ScriptedRandom>(seed);
            random_ = random.get();
            director().setRandom(std::move(random));
            ConnectingActivity* game = start(activity, {});
            ASSERT_NE(game, nullptr);
            for (const auto* row : {&game->rowA(), &game->rowB()}) {
                ASSERT_EQ(row->size(), 3u);
                std::vector<int> pairs;
                std::vector<float> columns;
                for (const ItemChoice18* item : *row) {
                    pairs.push_back(item->pairNumber);
                    columns.push_back(item->position().x);
                }
                std::sort(pairs.begin(), pairs.end());
                std::sort(columns.begin(), columns.end());
                EXPECT_EQ(columns, (std::vector<float>{260, 512, 764}));
                EXPECT_GE(pairs[0], 1);
                EXPECT_LE(pairs[2], ring);
                // Neighbours on the ring: n, n + 1, n + 2, or wrapped as 1, ring - 1, ring or 1, 2, ring.
                const bool straight = pairs[1] == pairs[0] + 1 && pairs[2] == pairs[1] + 1;
                const bool wrapped =
                    pairs[2] == ring && pairs[0] == 1 && (pairs[1] == 2 || pairs[1] == ring - 1);
                EXPECT_TRUE(straight || wrapped) << pairs[0] << " " << pairs[1] << " " << pairs[2];
            }
            std::vector<int> a, b;
            for (const ItemChoice18* item : game->rowA()) a.push_back(item->pairNumber);
            for (const ItemChoice18* item : game->rowB()) b.push_back(item->pairNumber);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
        }
    }
}

// "Connect these baby animals to their parents." is wider than the bar between the buttons in our
// font: it shrinks like a text from the table.
TEST_F(ConnectingTest, TheEnglishBannerFitsBetweenTheButtons) {
    ConnectingActivity* game = start(3, {2, 1, 0, 2, 0, 2, 1});
    ASSERT_NE(game, nullptr);
    Label* banner = game->banner();
    if (banner->contentSize().width == 0) GTEST_SKIP() << "no system font for labels";
    EXPECT_EQ(banner->string(), "Connect these baby animals to their parents.");
    EXPECT_LT(banner->scale(), 1.0f);
    EXPECT_LE(banner->contentSize().width * banner->scale(), 870.0f);
}
