// Objects by use: the four objects never move, the question picks the right one and is spoken
// before the pictures are there; English and the other languages name their recordings apart.
#include "game/activities/game16.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

class Game16Test : public GameTest {
  protected:
    // The second value is the question, counted from 0; the slots need no draws because the
    // objects have fixed places.
    Game16* start(std::initializer_list<std::uint32_t> content) { return playOnly<Game16>(16, content); }
};

}  // namespace

TEST_F(Game16Test, TheObjectsStayInTheirSlotsAndTheQuestionPicksTheRightOne) {
    useTexts(R"({"paint_raining": {"fr": "Colorie l'objet qu'il te faut quand il pleut."},
                 "paint_cut": {"fr": "Colorie l'objet qui sert à couper le papier."},
                 "paint_fly": {"fr": "Colorie l'objet qui peut t'emmener dans le ciel."},
                 "paint_wear": {"fr": "Colorie l'objet que tu mets à tes pieds."}})");
    // Questions count from 0 and recordings from 1, and the dash is missing in English: question 2
    // is "qgame163.mp3" there and "fr_qgame16-3.mp3" in French.
    const struct {
        const char* code;
        std::uint32_t question;
        const char* banner;
        const char* heard;
    } cases[] = {
        {"en", 0, "Paint the object you need if it's raining.", "qgame161.mp3"},
        {"en", 1, "Paint the object you can cut paper with.", "qgame162.mp3"},
        {"en", 2, "Paint the object you can fly on.", "qgame163.mp3"},
        {"en", 3, "Paint the object you can wear on your feet.", "qgame164.mp3"},
        {"fr", 0, "Colorie l'objet qu'il te faut quand il pleut.", "fr_qgame16-1.mp3"},
        {"fr", 1, "Colorie l'objet qui sert à couper le papier.", "fr_qgame16-2.mp3"},
        {"fr", 2, "Colorie l'objet qui peut t'emmener dans le ciel.", "fr_qgame16-3.mp3"},
        {"fr", 3, "Colorie l'objet que tu mets à tes pieds.", "fr_qgame16-4.mp3"},
        {"jp", 3, nullptr, "jp_qgame16-4.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " question " + std::to_string(c.question));
        setLanguage(c.code);
        const std::string prefix = std::string(c.code) == "en" ? "" : std::string(c.code) + "_";
        const double t0 = now();
        Game16* game = start({0, c.question});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->questionNumber(), static_cast<int>(c.question));
        const char* sounds[4] = {"umbrella.mp3", "scissors.mp3", "airplane.mp3", "socks2.mp3"};
        // Slot, question and sound share one index, so question 2 makes slot 2 right. The frame
        // numbers don't follow it: the slots show obj1, obj4, obj2 and obj5.
        const std::vector<ExpectedItem> expected = {
            {{262, 424}, "obj1.png", 0.8f, c.question == 0, prefix + sounds[0]},
            {{422, 280}, "obj4.png", 0.8f, c.question == 1, prefix + sounds[1]},
            {{582, 424}, "obj2.png", 0.8f, c.question == 2, prefix + sounds[2]},
            {{742, 280}, "obj5.png", 0.8f, c.question == 3, prefix + sounds[3]},
        };
        expectItems(*game, expected);
        // The Japanese row has a null banner, which stands for "not compared" and must not reach
        // the string comparison.
        if (c.banner) {
            EXPECT_EQ(game->banner()->string(), c.banner);
        }
        wait(2);
        EXPECT_EQ(withoutPageTurn(effects(t0)), std::vector<std::string>{c.heard});
    }
}

TEST_F(Game16Test, TheQuestionIsSpokenBeforeThePicturesAreBuilt) {
    // What stands on the screen when the question starts: nothing yet here, while the animals of
    // the different-one question are already there when it is asked.
    const struct {
        int number;
        const char* question;
        // How many ItemChoice nodes the main layer holds at the moment the question's sound is
        // reported.
        std::size_t pictures;
    } cases[] = {{16, "qgame162.mp3", 0}, {4, "qgame4.mp3", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Neither row expects 99, so a question that is not heard fails the check; starting from 0
        // would let the Game16 row pass by accident.
        std::size_t pictures = 99;
        // The count has to be taken inside the callback, since by the time playOnly returns the
        // pictures may have been added.
        onHeard_ = [&](const Heard& h) {
            if (h.event == "effect" && h.name() == c.question)
                pictures = findAll(mainLayer(), "ItemChoice").size();
        };
        // For Game16 the second draw asks question 1, whose recording is the "qgame162.mp3" that
        // the callback waits for.
        draws({0, 1});
        ASSERT_NE(playOnly(c.number), nullptr);
        // The callback refers to a local of this loop pass, so it is taken off before that local
        // goes away.
        onHeard_ = nullptr;
        EXPECT_EQ(pictures, c.pictures);
    }
}

TEST_F(Game16Test, AWrongObjectSaysItsNameAndTheFrownFollows) {
    setLanguage("fr");
    Game16* game = start({0, 0});  // the umbrella asked
    ASSERT_NE(game, nullptr);
    // The question is over after this wait, so the lists below hold what the taps cause and
    // nothing of the question.
    wait(2);
    draws({0});  // wrong_1
    double t = now();
    tap(*game->items()[1]);
    wait(1);
    // Both the object's name and the frown take the French prefix, and the name has to come first.
    EXPECT_EQ(effects(t), (std::vector<std::string>{"fr_scissors.mp3", "fr_wrong_1.mp3"}));
    EXPECT_NEAR(whenHeard("fr_wrong_1.mp3", t) - t, 0.7, kFrameSeconds + 1e-6);

    draws({1});  // pencil2
    t = now();
    tap(*game->items()[0]);
    wait(0.5);
    // A right object also says its name, but behind the painting sounds: it starts 0.4 s after the
    // tap, which the half second of waiting just covers.
    EXPECT_EQ(effects(t),
              (std::vector<std::string>{"pencil2.mp3", "magic.mp3", "magic.mp3", "fr_umbrella.mp3"}));
    EXPECT_NEAR(whenHeard("fr_umbrella.mp3", t) - t, 0.4, kFrameSeconds + 1e-6);
}
