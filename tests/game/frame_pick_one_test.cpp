// The pick-one frame as the number and shape activities configure it (rings of pictures, banners,
// spoken questions in English and another language), and as a multi-answer activity without
// item sounds would: scaled items, the frown at once, praise not doubled.
#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "fixture.h"
#include "game/activities/game2.h"
#include "game/activities/game7.h"
#include "game/app/settings_keys.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

class PickOneTest : public GameTest {
  protected:
    // Starts activity n with the content draws given (after the draw of the activity itself).
    template <class T>
    T* start(int n, std::initializer_list<std::uint32_t> content) {
        for (int i = 1; i <= Question::kActivities; ++i) store().setBool(keys::options(i), i == n);
        draws(content);
        run(GameLayer::scene());
        return dynamic_cast<T*>(find(mainLayer(), n == 2 ? "Game2" : "Game7"));
    }
};

std::vector<std::string> frames(const PickOneActivity& a) {
    std::vector<std::string> out;
    for (ItemChoice* item : a.items()) out.push_back(item->normalImage()->frameName());
    return out;
}

}  // namespace

TEST_F(PickOneTest, DigitsWrapFromNineToZero) {
    auto* game = start<Game2>(2, {0, 7, 3});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(frames(*game), (std::vector<std::string>{"7.png", "8.png", "9.png", "0.png"}));
    EXPECT_EQ(game->items()[3]->fill()->frameName(), "f-0.png");
    EXPECT_TRUE(game->items()[3]->correct);
    EXPECT_EQ(game->banner()->string(), "Paint the number 0.");
    wait(2);
    EXPECT_NEAR(whenHeard("0.mp3"), 1.6, kFrameSeconds + 1e-6);
}

TEST_F(PickOneTest, ShapesWrapFromElevenToOne) {
    auto* game = start<Game7>(7, {0, 9, 1});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(frames(*game), (std::vector<std::string>{"sh10.png", "sh11.png", "sh1.png", "sh2.png"}));
    EXPECT_EQ(game->items()[1]->position(), (Vec2{422, 298}));
    EXPECT_EQ(game->banner()->string(), "Paint the pentagon.");
    wait(2);
    EXPECT_NEAR(whenHeard("s11.mp3"), 0.9, kFrameSeconds + 1e-6);
}

TEST_F(PickOneTest, ItemSoundsAreLocalisedForNumbersAndShapes) {
    setLanguage("ru");
    auto* game = start<Game7>(7, {0, 4, 0});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->items()[0]->soundName, "ru_s5.mp3");
    EXPECT_EQ(whenHeard("ru_qgame7.mp3"), 0);
    wait(1.2);
    EXPECT_NEAR(whenHeard("ru_s5.mp3"), 1.02, kFrameSeconds + 1e-6);
}

namespace {

// A text table with the words of the shape banner, loaded as the game loads its own.
void useShapeTexts() {
    namespace fs = std::filesystem;
    const std::string root = assetRoot();
    const fs::path dir = fs::path(::testing::TempDir()) / "kolirama-shape-texts";
    fs::create_directories(dir);
    std::ofstream(dir / "kolirama.j") << R"({"paint_x": {"en": "Paint the XXXX.", "fr": "Colorie XXXX."},
        "pentagon": {"en": "pentagon", "fr": "le pentagone"}})";
    setAssetRoot(dir.string());
    Utilities::initUtilities();
    setAssetRoot(root);
}

}  // namespace

TEST_F(PickOneTest, TheShapeBannerTakesTheNameFromTheTableOnlyOutsideEnglish) {
    useShapeTexts();
    struct Case {
        const char* code;
        const char* banner;
        std::vector<std::string> lookedUp;  // text-table keys read while the question is built
    };
    const Case cases[] = {
        {"en", "Paint the pentagon.", {}},
        {"fr", "Colorie le pentagone.", {"paint_x", "pentagon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        std::vector<std::string> lookedUp;
        const auto note = [&lookedUp](const std::string& line) {
            const std::string mark = "key : ";
            if (line.rfind(mark, 0) == 0)
                lookedUp.push_back(line.substr(mark.size(), line.find(',') - mark.size()));
        };
        setLogSinks({note, note});
        auto* game = start<Game7>(7, {0, 9, 1});  // 10 11 1 2, the pentagon asked
        setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->banner()->string(), c.banner);
        EXPECT_EQ(lookedUp, c.lookedUp);
    }
}

namespace {

// A made-up activity on the frame: two right pictures of four, no item sounds, the frown at once
// (the shape the later multi-answer and robot activities take).
class TwoOfFour : public PickOneActivity {
  public:
    std::string typeName() const override { return "TwoOfFour"; }

  protected:
    PickOneContent chooseContent() override {
        PickOneContent c;
        const Vec2 points[4] = {{200, 300}, {400, 300}, {600, 300}, {800, 300}};
        for (int i = 0; i < 4; ++i) c.items.push_back({points[i], "an1.png", "f-an1.png", i % 2 == 0, ""});
        c.needed = 2;
        c.itemScale = 0.8f;
        c.banner = {"Paint both.", "paint_x", ""};
        c.voice = {"qgame4.mp3", "", 0, {}};
        c.wrongTap = WrongTap::FrownAtOnce;
        return c;
    }
};

class MultiAnswerTest : public PickOneTest {
  protected:
    void SetUp() override {
        PickOneTest::SetUp();
        draws({0, 0, 0, 2});  // Game1 first (replaced below), the next blink 4 s after the first
        run(GameLayer::scene());
        game_ = layer<GameLayer>();
        game_->question()->removeAllChildren();
        activity_ = game_->question()->add(std::make_unique<TwoOfFour>());
        wait(0.5);  // past the first blink; the next comes at 4.4 s
        log_.clear();
    }
    GameLayer* game_ = nullptr;
    TwoOfFour* activity_ = nullptr;
};

}  // namespace

TEST_F(MultiAnswerTest, ItemsAndFillsTakeTheActivitysScale) {
    for (ItemChoice* item : activity_->items()) {
        EXPECT_EQ(item->scale(), 0.8f);
        EXPECT_EQ(item->fill()->scale(), 0.8f);
    }
    EXPECT_EQ(activity_->neededRightTaps(), 2);
}

TEST_F(MultiAnswerTest, AWrongTapFrownsAtOnceWithoutASound) {
    draws({2});  // wrong_3
    const double t0 = now();
    tap(*activity_->items()[1]);
    EXPECT_EQ(effects(t0), std::vector<std::string>{"wrong_3.mp3"});
    EXPECT_EQ(game_->getKids()[0]->frameName(), "boy4.png");
}

TEST_F(MultiAnswerTest, TwoRightTapsHalfASecondApartPraiseOnceThenFinish) {
    draws({0, 1});  // pencil1, then pencil2
    const double t0 = now();
    tap(*activity_->items()[0]);
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"pencil1.mp3", "magic.mp3"}));
    EXPECT_FALSE(game_->question()->isFinished());
    wait(0.5);
    tap(*activity_->items()[2]);
    EXPECT_TRUE(game_->question()->isFinished());
    EXPECT_EQ(effects(t0).back(), "magic.mp3");
    EXPECT_EQ(count("pencil2.mp3"), 1u);
    EXPECT_EQ(count("magic.mp3"), 3u);  // one per right tap and the celebration's
    EXPECT_TRUE(game_->isScheduled("nextQuestion"));
    // The celebration called off the praise pending since the first tap.
    wait(1.5);
    for (const std::string& name : effects(t0)) EXPECT_NE(name.rfind("correct_", 0), 0u) << name;
    EXPECT_EQ(game_->getKids()[0]->frameName(), "boy3.png");
}
