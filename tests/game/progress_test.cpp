// The parents' progress record and page: what a few played questions count, kept across a
// relaunch in its own file, a broken file set aside, the week's days, and the clear button that
// needs a two-second hold.
#include "game/menus/progress.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "fixture.h"
#include "game/activities/game1.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/menus/settings.h"
#include "game/progress/progress_record.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ProgressTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        dir_ = fs::path(::testing::TempDir()) / ("kolirama-progress-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        useSettingsFolder();
        for (int n = 2; n <= kActivities; ++n) store().setBool(keys::options(n), false);
    }
    void TearDown() override {
        GameTest::TearDown();
        fs::remove_all(dir_);
    }

    // Settings on disk, as a real launch has them; the record opens beside them.
    void useSettingsFolder() {
        auto settings = std::make_unique<Store>((dir_ / "settings.json").string());
        for (const auto& [key, value] : store().values()) {
            if (const bool* b = std::get_if<bool>(&value)) settings->setBool(key, *b);
            if (const int* i = std::get_if<int>(&value)) settings->setInt(key, *i);
        }
        director().setStore(std::move(settings));
        ProgressRecord::close();
    }

    // One letter question: a wrong tap first when asked to, then the right one, then the
    // celebration's wait.
    void playLetter(bool wrongFirst, double thinking) {
        draws({0, 0, 0, 2});
        run(screens::questionScreen());
        auto* game = dynamic_cast<Game1*>(find(mainLayer(), "Game1"));
        ASSERT_NE(game, nullptr);
        wait(thinking);
        if (wrongFirst) tap(*game->items()[1]);
        tap(*game->items()[static_cast<std::size_t>(game->correctIndex())]);
        wait(2);
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ProgressTest, PlayedQuestionsAreCountedAndKeptAcrossARelaunch) {
    playLetter(false, 4);
    playLetter(true, 6);
    playLetter(false, 2);

    ProgressRecord::close();  // a relaunch reads the file again
    const ProgressRecord::Activity letters = ProgressRecord::get().activity(1);
    EXPECT_EQ(letters.finished, 3);
    EXPECT_EQ(letters.rightAtFirstTap, 2);
    EXPECT_EQ(letters.lastDay, today_);
    EXPECT_EQ(ProgressRecord::get().activity(7).lastDay, -1);  // never played
    // The time until each question was finished: about 4, 6 and 2 seconds.
    EXPECT_NEAR(ProgressRecord::get().secondsPlayed(0), 12, 1);
    EXPECT_TRUE(fs::exists(dir_ / "progress" / "progress.json"));
    EXPECT_FALSE(store().has("finished_1"));  // nothing of it in the settings
}

TEST_F(ProgressTest, ABrokenRecordIsSetAsideAndCountingStartsAgain) {
    fs::create_directories(dir_ / "progress");
    std::ofstream(dir_ / "progress" / "progress.json") << "{\"finished_1\": tru";
    playLetter(false, 1);
    EXPECT_TRUE(fs::exists(dir_ / "progress" / "progress.json.broken"));
    ProgressRecord::close();
    EXPECT_EQ(ProgressRecord::get().activity(1).finished, 1);
}

TEST_F(ProgressTest, TheWeekKeepsSevenDays) {
    ProgressRecord& record = ProgressRecord::get();
    record.addPlayTime(120);
    today_ += 1;
    record.addPlayTime(60);
    EXPECT_EQ(record.secondsPlayed(0), 60);
    EXPECT_EQ(record.secondsPlayed(1), 120);
    EXPECT_EQ(record.secondsThisWeek(), 180);
    today_ += 6;  // the first day is now eight days back
    record.addPlayTime(30);
    EXPECT_EQ(record.secondsThisWeek(), 90);
    EXPECT_EQ(record.secondsPlayed(7), 0);
}

TEST_F(ProgressTest, TheSettingsOpenThePageAndItsClearButtonNeedsTheHold) {
    playLetter(false, 1);
    run(Settings::scene());
    ASSERT_NE(layer<Settings>()->progressButton(), nullptr);
    tap(*layer<Settings>()->progressButton());
    step(2);
    auto* page = layer<Progress>();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(find(page->board(), "Sprite"), nullptr);

    // A tap and a hold shorter than two seconds leave the record; the full hold clears it.
    const Vec2 clear = windowPoint(*page->clearButton());
    tap(clear);
    press(clear);
    wait(1.5);
    release(clear);
    EXPECT_EQ(ProgressRecord::get().activity(1).finished, 1);
    press(clear);
    wait(Progress::kClearHold + 0.1);
    EXPECT_EQ(ProgressRecord::get().activity(1).lastDay, -1);
    release(clear);
    ProgressRecord::close();
    EXPECT_EQ(ProgressRecord::get().activity(1).finished, 0);
    EXPECT_EQ(ProgressRecord::get().secondsPlayed(0), 0);
}

// A damaged or edited record with counts no play could make (the largest integers): the page
// shows them within what play could make, sums them without overflowing, and the next question
// and the next minutes keep them there. Entries the record never writes are dropped.
TEST_F(ProgressTest, HugeCountsReadWithinWhatPlayCouldMake) {
    fs::create_directories(dir_ / "progress");
    std::ofstream(dir_ / "progress" / "progress.json")
        << R"({"finished_1": 2147483647, "first_1": 2147483647, "last_1": 20458, "last_2": -2147483648,)"
        << R"( "time_20458": 2147483647, "time_20457": 1000000000, "time_20456": 1000000000,)"
        << R"( "finished_99": 4, "colour": "red", "time_x": 5})";
    run(Progress::scene());
    ProgressRecord& record = ProgressRecord::get();
    const ProgressRecord::Activity letters = record.activity(1);
    EXPECT_EQ(letters.finished, 10'000'000);
    EXPECT_EQ(letters.rightAtFirstTap, letters.finished);
    EXPECT_EQ(record.activity(2).lastDay, 0);
    EXPECT_EQ(record.secondsPlayed(0), 86'400);
    EXPECT_EQ(record.secondsThisWeek(), 3 * 86'400);

    record.questionFinished(1, true);
    record.addPlayTime(2e12);
    EXPECT_EQ(record.activity(1).finished, 10'000'000);
    EXPECT_EQ(record.secondsPlayed(0), 86'400);
    ProgressRecord::close();
    const std::string saved = *readFile((dir_ / "progress" / "progress.json").string());
    EXPECT_NE(saved.find("10000000"), std::string::npos) << saved;
    for (const char* dropped : {"finished_99", "colour", "time_x"})
        EXPECT_EQ(saved.find(dropped), std::string::npos) << saved;
}

// Two games on one folder: the one that does not hold the data folder saves neither the settings
// nor the progress record, and says so; the family's game keeps both.
TEST_F(ProgressTest, AGameWithoutTheDataFolderSavesNoProgress) {
    const fs::path folder = dir_ / "family";
    fs::create_directories(folder);
    const std::string settings = (folder / "settings.json").string();
    Store family(settings);
    std::vector<std::string> lines;
    setLogSinks({[&](const std::string& l) { lines.push_back(l); },
                 [&](const std::string& l) { lines.push_back(l); }});
    director().setStore(std::make_unique<Store>(settings));
    ProgressRecord::close();
    playLetter(false, 1);
    setLogSinks({});
    EXPECT_TRUE(store().isShared());
    EXPECT_FALSE(fs::exists(folder / "progress"));
    EXPECT_FALSE(fs::exists(folder / "settings.json"));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("saves neither its settings nor its progress"), std::string::npos) << lines[0];
}

TEST_F(ProgressTest, AnEmptyPageSaysWhatItWillShowAndEveryPageExplainsTheStarsAndBars) {
    auto texts = [this] {
        std::vector<std::string> out;
        for (Node* n : findAll(layer<Progress>()->board(), "Label"))
            out.push_back(static_cast<Label*>(n)->string());
        return out;
    };
    auto has = [](const std::vector<std::string>& all, const char* text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    run(Progress::scene());
    std::vector<std::string> shown = texts();
    EXPECT_TRUE(has(shown, "Nothing played yet"));
    EXPECT_TRUE(has(shown, "Every activity your child plays will appear here."));
    EXPECT_TRUE(has(shown, "right at the first tap"));
    EXPECT_TRUE(has(shown, "questions finished"));

    playLetter(false, 1);
    run(Progress::scene());
    shown = texts();
    EXPECT_FALSE(has(shown, "Nothing played yet"));
    EXPECT_FALSE(has(shown, "Every activity your child plays will appear here."));
    EXPECT_TRUE(has(shown, "right at the first tap"));
    EXPECT_TRUE(has(shown, "questions finished"));
}

TEST_F(ProgressTest, TheLegendReadsFromTheRightInArabicAndPersian) {
    // In reading order: the star, its words, the green bar, its words; each starts where the one
    // before it ends, to the right in English and to the left in Arabic and Persian.
    for (const std::string code : {"en", "ar", "fa"}) {
        SCOPED_TRACE(code);
        setLanguage(code);
        run(Progress::scene());
        Node* board = layer<Progress>()->board();
        std::optional<Rect> star, bar, starWords, barWords;
        for (Node* n : findAll(board, "Sprite")) {
            const auto* s = static_cast<Sprite*>(n);
            if (s->position().y != 140) continue;
            if (s->imageName() == "sym_4.png")
                star = Rect{s->position().x, s->position().y, 0, 0};  // its middle
            if (s->imageName() == "progress_bar.png") bar = s->boundingBox();
        }
        for (Node* n : findAll(board, "Label")) {
            const auto* l = static_cast<Label*>(n);
            if (l->string() == Utilities::localizedString("progress_stars")) starWords = l->boundingBox();
            if (l->string() == Utilities::localizedString("progress_finished")) barWords = l->boundingBox();
        }
        ASSERT_TRUE(star && bar && starWords && barWords);
        const bool rightToLeft = code != "en";
        const std::vector<Rect> row = {*star, *starWords, *bar, *barWords};
        for (std::size_t i = 1; i < row.size(); ++i) {
            const Rect& before = row[i - 1];
            const Rect& next = row[i];
            if (rightToLeft)
                EXPECT_LE(next.x + next.width, before.x) << i;
            else
                EXPECT_GE(next.x, before.x + before.width) << i;
        }
    }
}
