// The application start on a fresh director: first-start defaults, per-launch resets, the order
// they are written in, the first scene, and pausing in the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/fields.h"
#include "engine/platform/files.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/app/app_delegate.h"
#include "game/progress/progress_record.h"
#include "game/rewards/stamp.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

namespace {

using Value = engine::Store::Value;

// Activity numbers whose option the first start writes as true. The first-launch test expects
// false for each other number up to kActivities, so a changed default has to be changed here too.
const std::vector<int> kOnAtFirstStart = {1, 4, 7, 9, 10, 13, 15, 18};

// Each test gets a new director with a silent log, a host that does nothing and audio that only
// records. The store comes from launch(), so a test fills in earlier values through its argument
// and reads store() afterwards.
class StartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::start();
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        engine::setAssetRoot(KOLIRAMA_ASSETS_DIR);
        engine::director().setHost(std::make_unique<engine::NoHost>());
        // The callback keeps a pointer to this fixture, so it must not run once the fixture is
        // gone. TearDown resets the director while the fixture is still alive.
        engine::director().setAudio(
            engine::makeRecordingAudio([this](const std::string& event, const engine::Fields& fields) {
                // An entry is the event name, a space and the fields as a JSON object, the exact
                // text the background test compares with.
                heard.push_back(event + " " + fields.object());
            }));
    }
    void TearDown() override { engine::Director::reset(); }

    // Starts the game on a store holding what earlier runs left in it, and records what the start
    // writes: keys in order, "<flush>" where it flushes.
    void launch(const std::map<std::string, Value>& earlier = {}) {
        auto store = std::make_unique<engine::Store>(engine::Store::inMemory());
        for (const auto& [key, value] : earlier) {
            // The variant holds one type at a time, so at most one of these three branches stores
            // the value.
            if (const bool* b = std::get_if<bool>(&value)) store->setBool(key, *b);
            if (const int* n = std::get_if<int>(&value)) store->setInt(key, *n);
            if (const std::string* s = std::get_if<std::string>(&value)) store->setString(key, *s);
        }
        // Attached after the earlier values are in, so writes holds what the start itself stores
        // and not this preparation.
        store->setObserver([this](const std::string& key, const Value&) { writes.push_back(key); },
                           [this] { writes.push_back("<flush>"); });
        // The store has to be in place before the start below, which reads the setup mark from it
        // and writes to it.
        engine::director().setStore(std::move(store));
        app::rendererInitialised(1280, 720);
    }

    engine::Store& store() { return engine::director().store(); }

    std::vector<std::string> writes;
    std::vector<std::string> heard;
};

TEST_F(StartTest, FirstLaunchWritesTheDefaultsInOrderAndFlushesOnce) {
    launch();
    std::vector<std::string> expected = {keys::english, keys::didPlaySecondSong, keys::setup};
    for (int n = 1; n <= kActivities; ++n) expected.push_back(keys::options(n));
    // Comparing the whole list also catches an extra key, a repeated write or a second flush, and
    // shows that the flush comes after the last key.
    expected.insert(expected.end(),
                    {keys::optionsSound, keys::nudge, keys::nbRightQuestionsInRow, "<flush>"});
    EXPECT_EQ(writes, expected);

    EXPECT_TRUE(store().getBool(keys::setup));
    for (int n = 1; n <= kActivities; ++n) {
        // For example, 4 is in the list and must be stored as true, while 2 is not and must be
        // stored as false.
        const bool on = std::find(kOnAtFirstStart.begin(), kOnAtFirstStart.end(), n) != kOnAtFirstStart.end();
        EXPECT_TRUE(store().has(keys::options(n))) << n;
        EXPECT_EQ(store().getBool(keys::options(n)), on) << "activity " << n;
    }
    EXPECT_TRUE(store().getBool(keys::optionsSound));
    EXPECT_TRUE(store().getBool(keys::nudge));
    // getInt gives 0 for a missing key as well, so has() is what proves the counter was written.
    EXPECT_TRUE(store().has(keys::nbRightQuestionsInRow));
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
    EXPECT_TRUE(store().has(keys::didPlaySecondSong));
    EXPECT_FALSE(store().getBool(keys::didPlaySecondSong));
    // These two are left unwritten by the first start and simply read as 0 until something sets
    // them.
    EXPECT_FALSE(store().has(keys::whichCrayon));
    EXPECT_FALSE(store().has(keys::lastQuestionNumber));
    EXPECT_EQ(store().getInt(keys::whichCrayon), 0);
    EXPECT_EQ(store().getInt(keys::lastQuestionNumber), 0);
}

TEST_F(StartTest, SecondLaunchKeepsTheParentsChoicesAndResetsTheCounters) {
    // The choices are the opposite of the first-start defaults (activity 1 off, activity 2 on,
    // sound and nudge off), so a start that wrote the defaults again would fail below.
    launch({{keys::setup, true},
            {keys::options(1), false},
            {keys::options(2), true},
            {keys::optionsSound, false},
            {keys::nudge, false},
            {keys::nbRightQuestionsInRow, 2},
            {keys::didPlaySecondSong, true},
            {keys::whichCrayon, 3},
            {keys::lastQuestionNumber, 7}});
    // With the setup mark present, the option, sound and nudge keys are not written at all; the
    // language flag and the two per-launch resets still are.
    EXPECT_EQ(writes, (std::vector<std::string>{keys::english, keys::didPlaySecondSong,
                                                keys::nbRightQuestionsInRow, "<flush>"}));
    EXPECT_FALSE(store().getBool(keys::options(1)));
    EXPECT_TRUE(store().getBool(keys::options(2)));
    EXPECT_FALSE(store().getBool(keys::optionsSound));
    EXPECT_FALSE(store().getBool(keys::nudge));
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);  // the stamp board needs three again
    EXPECT_FALSE(store().getBool(keys::didPlaySecondSong));
    // Neither key is among the writes above, so both carry over from the earlier run.
    EXPECT_EQ(store().getInt(keys::whichCrayon), 3);
    EXPECT_EQ(store().getInt(keys::lastQuestionNumber), 7);
}

TEST_F(StartTest, StoreThatLostItsSetupMarkGetsEveryDefaultAgain) {
    // Only keys::setup decides whether this is a first start. Without it, choices that are still
    // stored are overwritten: activity 1 goes from off to on and activity 2 from on to off.
    launch({{keys::options(2), true}, {keys::options(1), false}, {keys::optionsSound, false}});
    EXPECT_TRUE(store().getBool(keys::setup));
    EXPECT_TRUE(store().getBool(keys::options(1)));
    EXPECT_FALSE(store().getBool(keys::options(2)));
    EXPECT_TRUE(store().getBool(keys::optionsSound));
}

TEST_F(StartTest, StartEndsOnTheFirstBootSceneWithAnEmptyStampBoard) {
    // Stamps printed in an earlier run of the same process (a driver run twice) are gone.
    Stamps::placedStamps().push_back(Stamp::stampWithPosition({300, 300}, 7));
    launch();
    engine::director().step();
    // Stops the test here if there is no scene, since the next line dereferences it.
    ASSERT_NE(engine::director().runningScene(), nullptr);
    EXPECT_EQ(engine::director().runningScene()->mainLayerName(), "PreIntro");
    EXPECT_EQ(engine::director().windowSize(), (engine::Size{1280, 720}));
    EXPECT_TRUE(Stamps::placedStamps().empty());
}

TEST_F(StartTest, RecreatedSurfaceLeavesTheGameAlone) {
    EXPECT_EQ(app::libraryLoaded(), 0x00010004);
    launch();
    engine::director().step();
    // Kept to compare addresses: the second call must leave this very scene running, not an equal
    // new one.
    const engine::Scene* scene = engine::director().runningScene();
    // Drops the writes of the first launch, so the empty list below speaks for the second call
    // alone.
    writes.clear();
    app::rendererInitialised(1280, 720);
    engine::director().step();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(engine::director().runningScene(), scene);
}

TEST_F(StartTest, BackgroundPausesTimersAndMusicUntilTheForeground) {
    launch();
    // A quiet scene of our own, so the boot scenes' hand-over does not take the timer with it.
    engine::director().replaceScene(engine::Scene::create());
    engine::director().step();
    engine::Scene* scene = engine::director().runningScene();
    ASSERT_NE(scene, nullptr);
    int fired = 0;
    scene->scheduleOnce(
        "feedback", [&](float) { ++fired; }, 1.0f);
    // Half of the timer's second passes before the pause, so the test can tell a timer that
    // continues from one that starts over.
    for (int i = 0; i < 30; ++i) engine::director().step();

    // Forgets the sounds of the start, so that the pause is the first entry heard.
    heard.clear();
    app::applicationDidEnterBackground();
    EXPECT_TRUE(engine::director().isPaused());
    // Two seconds' worth of frames, far more than the timer has left; it would fire here if paused
    // steps counted.
    for (int i = 0; i < 120; ++i) engine::director().step();
    EXPECT_EQ(fired, 0) << "timers stop in the background";

    app::applicationWillEnterForeground();
    EXPECT_FALSE(engine::director().isPaused());
    // 30 steps before the pause and 29 now make 59, just short of one second at 60 steps a second.
    // The two steps after that reach 61, which leaves one to spare for rounding in the summed
    // time.
    for (int i = 0; i < 29; ++i) engine::director().step();
    EXPECT_EQ(fired, 0) << "the pending feedback continues where it stopped";
    for (int i = 0; i < 2; ++i) engine::director().step();
    EXPECT_EQ(fired, 1);

    // front() on an empty vector is undefined, so the size is asserted first.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "music {\"op\":\"pause\"}");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "music {\"op\":\"resume\"}"), heard.end());
}

}  // namespace

namespace {

// What one game kept (a printed stamp, a finished question, its language) is gone
// in the next one a started director makes, with nothing reset by hand.
TEST(FreshGame, AStartedDirectorKeepsNothingOfTheGameBefore) {
    engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    engine::Director::start().setStore(std::make_unique<engine::Store>(engine::Store::inMemory()));
    Stamps::placedStamps().push_back(Stamp::stampWithPosition({100, 100}, 3));
    ProgressRecord::get().questionFinished(4, true);
    Utilities::setLanguage("fr");

    // Started again without a reset() in between, so start() itself has to drop the stamp, the
    // finished question and the language.
    engine::Director::start().setStore(std::make_unique<engine::Store>(engine::Store::inMemory()));
    EXPECT_TRUE(Stamps::placedStamps().empty());
    EXPECT_EQ(ProgressRecord::get().activity(4).finished, 0);
    EXPECT_EQ(Utilities::languageString(), "en");
    // This test has no fixture to tidy up, so it removes the director and its discarding log sinks
    // itself before other tests run.
    engine::Director::reset();
    engine::setLogSinks({});
}

}  // namespace
