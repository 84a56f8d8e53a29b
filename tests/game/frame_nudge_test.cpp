// The gentle nudge: a question left alone is asked again after 10 s and once more after 20 s,
// never a third time; any touch starts the 10 s again; switched off, the game waits quietly. It is
// on for settings saved before it existed.
#include <fstream>

#include "fixture.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/nudge.h"
#include "game/util/settings_keys.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/options.h"

using namespace engine;

namespace {

class NudgeTest : public GameTest {
  protected:
    // Paint the letter, "A" asked: "qgame1.mp3" at once, the letter 1.6 s later.
    void start(bool nudge) {
        store().setBool(keys::nudge, nudge);
        draws({0, 0, 0, 2});
        run(screens::questionScreen());
    }

    std::vector<double> askedAt() const {
        std::vector<double> at;
        for (const Heard& h : log_) {
            if (h.event == "effect" && h.name() == "qgame1.mp3") at.push_back(h.at);
        }
        return at;
    }

    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrameSeconds + 1e-6) << i;
    }
};

}  // namespace

TEST_F(NudgeTest, AsksAgainAtTenAndTwentySecondsThenWaitsQuietly) {
    start(true);
    wait(60);
    const double asked = askedAt().at(0);
    expectTimes(askedAt(), {asked, asked + 10, asked + 20});
    // Exactly as the speaker button asks: the question, then the letter 1.6 s later.
    EXPECT_NEAR(whenHeard("l1.mp3", asked + 19), asked + 21.6, kFrameSeconds + 1e-6);
    EXPECT_EQ(count("l1.mp3"), 3u);
}

TEST_F(NudgeTest, EveryTouchStartsTheTenSecondsAgain) {
    start(true);
    const double asked = askedAt().at(0);
    wait(6);
    // A tap on a crayon: the crayon menu still takes it and raises the crayon.
    GameLayer* game = layer<GameLayer>();
    MenuItem* crayon = game->crayonMenu()->items()[2];
    tap(*crayon);
    const double touched = now();
    EXPECT_EQ(crayon->position().y, 70);
    wait(8);
    tap({512, 160});  // the background
    const double touchedAgain = now();
    wait(30);
    expectTimes(askedAt(), {asked, touchedAgain + 10, touchedAgain + 20});
    EXPECT_GT(askedAt()[1] - touched, 10);
}

TEST_F(NudgeTest, SwitchedOffTheQuestionIsAskedOnce) {
    start(false);
    wait(60);
    EXPECT_EQ(askedAt().size(), 1u);
    EXPECT_EQ(find(mainLayer(), "Nudge"), nullptr);
}

TEST(NudgeSettingsFile, SavedBeforeTheNudgeItIsOnAndAStoredFalseStaysOff) {
    struct Case {
        const char* name;
        const char* nudge;  // the key as the file holds it
        int asked;          // times the question is heard in the 15 s after it was asked
    };
    const Case cases[] = {{"no key", "", 2}, {"stored false", R"(, "nudge": false)", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string settings = R"({"setup_7": true, "options_sound": true)";
        for (int n = 1; n <= kActivities; ++n)
            settings += ", \"" + keys::options(n) + (n == 1 ? "\": true" : "\": false");
        settings += c.nudge + std::string("}");
        const std::string store = headlesstest::makeTempDir();
        std::ofstream(desktop::storeFile(store)) << settings;
        const headlesstest::HeadlessRun run =
            headlesstest::headless({"--store", store}, "wait 6\ntap 398 320\nwait 15\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.count(R"("name":"qgame1.mp3")"), c.asked);
        EXPECT_EQ(engine::Store(desktop::storeFile(store)).getBool(keys::nudge), c.asked == 2);
    }
}
