// How many: the row above the three numbers, the question in three parts or whole, and the count
// after the right number, heard picture by picture; back or the background during the count.
#include "game/activities/game10.h"

#include <algorithm>
#include <cctype>

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

class Game10Test : public GameTest {
  protected:
    // Draws after the activity's own: the three numbers (each 2 + draw % 7, drawn again while
    // taken), the right one's place, the kind of picture and, for balloons, their colour.
    Game10* start(std::initializer_list<std::uint32_t> content) {
        started_ = playOnly(10, content);
        return dynamic_cast<Game10*>(find(mainLayer(), "Game10"));
    }
    double started_ = 0;
};

std::vector<float> xs(const Game10& game) {
    std::vector<float> out;
    for (const Sprite* p : game.countedPictures()) out.push_back(p->position().x);
    return out;
}

}  // namespace

TEST_F(Game10Test, TheRowIsAsLongAsTheRightNumberAndCentred) {
    // 5, then 5 again (drawn anew), 2 and 8; the middle one is right: two balloons of the second colour.
    Game10* game = start({3, 3, 0, 6, 1, 0, 1});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->numbers(), (std::array<int, 3>{5, 2, 8}));
    EXPECT_EQ(game->pictureCount(), 2);
    EXPECT_EQ(xs(*game), (std::vector<float>{462, 562}));
    for (const Sprite* p : game->countedPictures()) {
        EXPECT_EQ(p->frameName(), "balloon2.png");
        EXPECT_EQ(p->position().y, 456);
        EXPECT_EQ(p->zOrder(), 255);
    }
    const std::vector<Vec2> slots = {{270, 288}, {512, 288}, {754, 288}};
    for (std::size_t i = 0; i < 3; ++i) {
        const ItemChoice* item = game->items()[i];
        const std::string n = std::to_string(game->numbers()[i]);
        EXPECT_EQ(item->position(), slots[i]);
        EXPECT_EQ(item->normalImage()->frameName(), n + ".png");
        EXPECT_EQ(item->fill()->frameName(), "f-" + n + ".png");
        EXPECT_EQ(item->correct, i == 1);
        EXPECT_EQ(item->soundName, n + ".mp3");
    }
    EXPECT_EQ(game->banner()->string(), "How many balloons do you see?");
    // The English question in three parts.
    wait(2.5);
    EXPECT_NEAR(whenHeard("qgame10-1.mp3"), started_, kFrameSeconds + 1e-6);
    EXPECT_NEAR(whenHeard("balloons.mp3"), started_ + 0.7, kFrameSeconds + 1e-6);
    EXPECT_NEAR(whenHeard("qgame10-3.mp3"), started_ + 2.0, kFrameSeconds + 1e-6);

    // Eight strawberries from 162 to 862.
    game = start({6, 0, 1, 0, 2});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->pictureCount(), 8);
    EXPECT_EQ(xs(*game), (std::vector<float>{162, 262, 362, 462, 562, 662, 762, 862}));
    EXPECT_EQ(game->countedPictures()[0]->frameName(), "strawberry.png");
    EXPECT_EQ(game->banner()->string(), "How many strawberries do you see?");
}

TEST_F(Game10Test, OtherLanguagesAskTheWholeQuestionInOneRecordingPerKind) {
    struct Case {
        const char* code;
        std::initializer_list<std::uint32_t> draws;
        const char* question;
    };
    const Case cases[] = {
        {"fr", {0, 1, 2, 0, 0, 2}, "fr_qgame10-1.mp3"},
        {"ar", {0, 1, 2, 0, 1}, "ar_qgame10-2.mp3"},
        {"jp", {0, 1, 2, 0, 2}, "jp_qgame10-3.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        Game10* game = start(c.draws);
        ASSERT_NE(game, nullptr);
        wait(2.5);
        EXPECT_EQ(effects(started_), (std::vector<std::string>{"page.mp3", c.question}));
        EXPECT_EQ(game->items()[0]->soundName, std::string(c.code) + "_2.mp3");
    }
}

TEST_F(Game10Test, TheRightNumberStartsTheCountPictureByPicture) {
    setLanguage("fr");
    Game10* game = start({2, 0, 5, 2, 1});  // 4, 2, 7: seven socks
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    tap(*game->items()[2]);
    const double at = now() - kFrameSeconds;
    // The other numbers say nothing now, nor during the count.
    tap(*game->items()[0]);
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const double due = at + 0.8 + 0.7 * (k - 1);
        while (now() < due - 2 * kFrameSeconds) step();
        EXPECT_EQ(game->countingIndex(), k - 1);
        EXPECT_EQ(game->countedPictures()[static_cast<std::size_t>(k - 1)]->scale(), 1);
        while (now() < due + 2 * kFrameSeconds) step();
        EXPECT_NEAR(whenHeard("fr_" + std::to_string(k) + ".mp3", due - 0.1), due, kFrameSeconds + 1e-6);
        EXPECT_EQ(game->countingIndex(), k);
        // The picture counted grows to 1.2 in 0.12 s, stays, and is back 1.04 s after its number.
        step(6);
        EXPECT_NEAR(game->countedPictures()[static_cast<std::size_t>(k - 1)]->scale(), 1.2f, 1e-4);
        if (k < 7) tap(*game->items()[1]);
    }
    EXPECT_NEAR(whenHeard("fr_7.mp3", t0), at + 0.4, kFrameSeconds + 1e-6);
    wait(1.2);
    EXPECT_EQ(game->countedPictures()[6]->scale(), 1);
    EXPECT_EQ(count("fr_2.mp3") + count("fr_4.mp3"), 2u);  // the count's only: the taps said nothing
    for (const std::string& name : effects(t0)) EXPECT_EQ(name.find("wrong_"), std::string::npos) << name;
    // The question ends once the last number has had its 0.7 s; the next one comes 3.5 s later.
    const double last = at + 0.8 + 0.7 * 6;
    EXPECT_TRUE(game->container()->isFinished());
    while (now() < last + 0.7 + 3.4) step();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
    wait(0.2);
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 1);
}

TEST_F(Game10Test, AWrongNumberSaysItselfThenFrownsAndTheQuestionGoesOn) {
    Game10* game = start({0, 1, 2, 0, 1});  // 2, 3, 4: two socks
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    tap(*game->items()[2]);
    EXPECT_EQ(effects(t0), std::vector<std::string>{"4.mp3"});
    wait(1);
    const std::vector<std::string> heard = effects(t0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].rfind("wrong_", 0), 0u) << heard[1];
    EXPECT_NEAR(whenHeard(heard[1], t0), t0 + 0.7, 2 * kFrameSeconds);
    EXPECT_EQ(game->countingIndex(), 0);
    tap(*game->items()[0]);
    wait(1.6);
    EXPECT_EQ(game->countingIndex(), 2);
}

TEST_F(Game10Test, BackOrTheBackgroundDuringTheCountLeavesNothingRunning) {
    Game10* game = start({0, 1, 2, 2, 2});  // 2, 3, 4: four strawberries
    ASSERT_NE(game, nullptr);
    wait(3);
    tap(*game->items()[2]);
    wait(1);  // "1" has been counted
    ASSERT_EQ(game->countingIndex(), 1);

    // In the background nothing is counted; back in front the count goes on where it was.
    director().pause();
    const double away = now();
    step(300);
    EXPECT_TRUE(effects(away).empty());
    director().resume();
    wait(0.75);
    EXPECT_EQ(game->countingIndex(), 2);

    // Back: the main menu, and no number after it.
    tap({43, 597});
    step();
    ASSERT_EQ(mainLayer()->typeName(), "MainMenu");
    const double left = now();
    wait(4);
    for (const std::string& name : effects(left)) {
        EXPECT_TRUE(name != "3.mp3" && name != "4.mp3" && name != "magic.mp3") << name;
    }
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
}

// Over many questions: three distinct numbers from 2 to 8, one of them right, as many pictures of
// one kind as the right number says, centred on the screen.
TEST_F(Game10Test, EveryQuestionHoldsOneRightNumberAndItsRow) {
    std::array<int, 3> kinds{};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto random = std::make_unique<ScriptedRandom>(seed);
        random_ = random.get();
        director().setRandom(std::move(random));
        Game10* game = start({});
        ASSERT_NE(game, nullptr);
        std::array<int, 3> n = game->numbers();
        int right = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_GE(n[i], 2);
            EXPECT_LE(n[i], 8);
            if (game->items()[i]->correct) {
                ++right;
                EXPECT_EQ(n[i], game->pictureCount());
            }
        }
        EXPECT_EQ(right, 1);
        std::sort(n.begin(), n.end());
        EXPECT_TRUE(n[0] < n[1] && n[1] < n[2]);
        ASSERT_EQ(static_cast<int>(game->countedPictures().size()), game->pictureCount());
        float sum = 0;
        for (const Sprite* p : game->countedPictures()) {
            sum += p->position().x;
            EXPECT_EQ(p->frameName(), game->countedPictures()[0]->frameName());
        }
        EXPECT_FLOAT_EQ(sum / static_cast<float>(game->pictureCount()), 512);
        ++kinds[static_cast<std::size_t>(game->kind())];
    }
    for (int k : kinds) EXPECT_GT(k, 30);
}

TEST_F(Game10Test, NoOtherVoiceSpeaksIntoTheCountAndThePraiseFollowsTheLastNumber) {
    // English answered before its question is over ("balloons" is due at 0.7 s, "do you see?" at
    // 2.0 s), Brazilian Portuguese with its long praise; the speaker button is pressed during the count.
    struct Case {
        const char* code;
        std::initializer_list<std::uint32_t> draws;
        std::size_t right;
        int count;
        double tapAfter;
    };
    const Case cases[] = {
        {"en", {0, 1, 2, 0, 1}, 0, 2, 0.3},  // 2, 3, 4: two socks
        {"bp", {2, 0, 5, 2, 1}, 2, 7, 3.0},  // 4, 2, 7: seven socks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        Game10* game = start(c.draws);
        ASSERT_NE(game, nullptr);
        wait(c.tapAfter);
        tap(*game->items()[c.right]);
        const double at = now() - kFrameSeconds;
        wait(1.0);
        tap(Vec2{981, 597});
        const double praised = at + 0.8 + 0.7 * c.count;
        wait(0.8 + 0.7 * c.count + 1.0);
        const std::string prefix = std::string(c.code) == "en" ? "" : std::string(c.code) + "_";
        double praise = -1;
        for (const Heard& h : heard("effect")) {
            if (h.at < at) continue;
            const std::string name = h.name();
            const bool number = name.size() > prefix.size() && std::isdigit(name[prefix.size()]);
            if (name.find("correct_") != std::string::npos) {
                praise = h.at;
                break;
            }
            EXPECT_TRUE(number || name == "magic.mp3" || name.rfind("pencil", 0) == 0)
                << name << " at " << h.at - at << " s after the right tap";
        }
        EXPECT_NEAR(praise, praised, kFrameSeconds + 1e-6);
        EXPECT_TRUE(game->container()->isFinished());
    }
}

TEST_F(Game10Test, TheCheerFollowsThePraiseOnceTheLanguagesLongestPraiseIsOver) {
    // Brazilian Portuguese praises for up to 2.2 s, English within 1.0 s: the cheer that came
    // 1.0 s after the praise talked over the long one. The praise and the next question keep their times.
    struct Case {
        const char* code;
        double cheerAfter;
    };
    for (const Case& c : {Case{"en", 1.0}, Case{"bp", 2.4}}) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        Game10* game = start({2, 0, 5, 2, 1});  // 4, 2, 7: seven socks
        ASSERT_NE(game, nullptr);
        wait(3.0);
        tap(*game->items()[2]);
        const double at = now() - kFrameSeconds;
        wait(0.8 + 0.7 * 7 + 3.0);
        double praise = -1, cheer = -1;
        for (const Heard& h : heard("effect")) {
            if (h.at < at) continue;
            const std::string name = h.name();
            if (praise < 0 && name.find("correct_") != std::string::npos) praise = h.at;
            if (cheer < 0 && name.rfind("happy", 0) == 0) cheer = h.at;
        }
        EXPECT_NEAR(praise - at, 0.8 + 0.7 * 7, kFrameSeconds + 1e-6);
        EXPECT_NEAR(cheer - praise, c.cheerAfter, kFrameSeconds + 1e-6);
        EXPECT_TRUE(game->container()->isFinished());
    }
}

TEST_F(Game10Test, KoreanCountsWithItsCountingWordsAndTheNumbersKeepTheirNames) {
    setLanguage("ko");
    Game10* game = start({0, 1, 2, 0, 1});  // 2, 3, 4: two socks
    ASSERT_NE(game, nullptr);
    wait(3);
    const double t0 = now();
    tap(*game->items()[0]);
    wait(2.5);
    const std::vector<std::string> said = effects(t0);
    const std::vector<std::string> voices(said.begin() + 2, said.begin() + 5);
    EXPECT_EQ(game->items()[0]->soundName, "ko_2.mp3");
    EXPECT_EQ(voices, (std::vector<std::string>{"ko_2.mp3", "ko_count1.mp3", "ko_count2.mp3"}));
}
