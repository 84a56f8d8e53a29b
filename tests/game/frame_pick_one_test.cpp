// The pick-one frame as the number and shape activities configure it (rings of pictures, banners,
// spoken questions in English and another language), and as a multi-answer activity without
// item sounds would: scaled items, the frown at once, praise not doubled.

#include "engine/platform/log.h"
#include "fixture.h"
#include "game/activities/game2.h"
#include "game/activities/game7.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

class PickOneTest : public GameTest {
  protected:
    // Starts activity n with the content draws given (after the draw of the activity itself).
    template <class T>
    T* start(int n, std::initializer_list<std::uint32_t> content) {
        for (int i = 1; i <= kActivities; ++i) store().setBool(keys::options(i), i == n);
        draws(content);
        run(screens::questionScreen());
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

TEST_F(PickOneTest, AWordSaidFirstIsTheQuestionsOwnCopyAndATapSaysTheWordItself) {
    // Where the word starts together with the question, the copy ends where the longest word does;
    // a tap on the same picture must say its name at once, so it plays the word itself.
    struct Case {
        const char* code;
        int activity;
        const char* question;
        const char* asked;  // heard with the question
        double at;
        const char* tapped;  // heard 0.4 s after a tap on the asked picture
    };
    const Case cases[] = {
        {"jp", 2, "jp_qgame2.mp3", "jp_q3.mp3", 0.01, "jp_3.mp3"},
        {"ko", 2, "ko_qgame2.mp3", "ko_q3.mp3", 0.01, "ko_3.mp3"},
        {"fa", 2, "fa_qgame2.mp3", "fa_3.mp3", 1.95, "fa_3.mp3"},
        {"jp", 7, "jp_qgame7.mp3", "jp_qs3.mp3", 0.01, "jp_s3.mp3"},
        {"ko", 7, "ko_qgame7.mp3", "ko_qs3.mp3", 0.01, "ko_s3.mp3"},
        {"fa", 7, "fa_qgame7.mp3", "fa_qs3.mp3", 0.01, "fa_s3.mp3"},
        {"ru", 7, "ru_qgame7.mp3", "ru_s3.mp3", 1.02, "ru_s3.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " game" + std::to_string(c.activity));
        setLanguage(c.code);
        // The first picture is the asked one: 3 in the digits, the heart in the shapes.
        const double shown = now();
        PickOneActivity* game = c.activity == 2 ? static_cast<PickOneActivity*>(start<Game2>(2, {0, 3, 0}))
                                                : start<Game7>(7, {0, 2, 0});
        ASSERT_NE(game, nullptr);
        wait(2.5);
        EXPECT_NEAR(whenHeard(c.question, shown) - shown, 0, kFrameSeconds + 1e-6);
        EXPECT_NEAR(whenHeard(c.asked, shown) - shown, c.at, kFrameSeconds + 1e-6);
        const double tapped = now();
        tap(*game->items()[0]);
        wait(0.6);
        EXPECT_NEAR(whenHeard(c.tapped, tapped) - tapped, 0.4, kFrameSeconds + 1e-6);
        if (std::string(c.asked) != c.tapped) {
            EXPECT_LT(whenHeard(c.asked, tapped), 0);
        }
    }
}

TEST_F(PickOneTest, TheShapeBannerTakesTheNameFromTheTableOnlyOutsideEnglish) {
    useTexts(R"({"paint_x": {"en": "Paint the XXXX.", "fr": "Colorie XXXX."},
        "pentagon": {"en": "pentagon", "fr": "le pentagone"}})");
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
        for (int i = 0; i < 4; ++i)
            c.items.push_back({points[i], "an1.png", "f-an1.png", i % 2 == 0, "", i < 2 ? 0.8f : 0.6f});
        c.needed = 2;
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
        run(screens::questionScreen());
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

TEST_F(MultiAnswerTest, ItemsAndFillsTakeTheirOwnScale) {
    const float scales[4] = {0.8f, 0.8f, 0.6f, 0.6f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(activity_->items()[i]->scale(), scales[i]);
        EXPECT_EQ(activity_->items()[i]->fill()->scale(), scales[i]);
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

namespace {

// A made-up activity of silent pictures: a question of one sound in every language, items
// without sounds, a panel before the items and a mark after them, and a last right tap that
// only takes note (as an activity that counts its pictures before it ends would).
class SilentPictures : public PickOneActivity {
  public:
    std::string typeName() const override { return "SilentPictures"; }
    int lastRightTaps = 0;
    Node* panel = nullptr;
    Node* mark = nullptr;

  protected:
    PickOneContent chooseContent() override {
        PickOneContent c;
        c.items.push_back({{300, 300}, "an1.png", "f-an1.png", true, ""});
        c.items.push_back({{700, 300}, "an2.png", "f-an2.png", false, ""});
        c.banner = {"Paint it.", "paint_x", ""};
        c.voice = {"qgame4.mp3", "", 0, {}};
        return c;
    }
    void addBeforeItems() override { panel = add(Sprite::createWithFrame("bg-little.png")); }
    void addAfterItems() override { mark = add(Sprite::createWithFrame("an3.png")); }
    void lastRightTap() override { ++lastRightTaps; }
};

class SilentPicturesTest : public GameTest {
  protected:
    // The activity replaces the first question's once its voice is over, as the container would
    // create it. Warnings about sounds without a name are kept.
    SilentPictures* start(const std::string& code) {
        setLanguage(code);
        draws({0, 0, 0, 2});
        run(screens::questionScreen());
        wait(2.5);
        game_ = layer<GameLayer>();
        game_->question()->removeAllChildren();
        warnings_.clear();
        const auto note = [this](const std::string& line) {
            if (line.find("without a name") != std::string::npos) warnings_.push_back(line);
        };
        setLogSinks({[](const std::string&) {}, note});
        t0_ = now();
        return game_->question()->add(std::make_unique<SilentPictures>());
    }
    GameLayer* game_ = nullptr;
    double t0_ = 0;
    std::vector<std::string> warnings_;
};

int indexOf(const Node& parent, const Node* child) {
    const std::vector<Node*> children = parent.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == child) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST_F(SilentPicturesTest, AQuestionOfOneSoundPlaysAtOnceInEveryLanguageAndNothingAfter) {
    const struct {
        const char* code;
        const char* heard;
    } cases[] = {{"en", "qgame4.mp3"}, {"fr", "fr_qgame4.mp3"}, {"jp", "jp_qgame4.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        log_.clear();
        auto* game = start(c.code);
        wait(2);
        EXPECT_EQ(effects(t0_), std::vector<std::string>{c.heard});
        EXPECT_EQ(whenHeard(c.heard, t0_), t0_);
        EXPECT_TRUE(warnings_.empty()) << warnings_.front();
        game->askQuestion();
        EXPECT_EQ(count(c.heard), 2u);
    }
}

TEST_F(SilentPicturesTest, ItemsWithoutSoundsSayNothingWhenWrongOrRight) {
    auto* game = start("fr");
    wait(0.5);
    draws({1});  // wrong_2
    const double wrongAt = now();
    tap(*game->items()[1]);
    wait(1);
    EXPECT_EQ(effects(wrongAt), std::vector<std::string>{"fr_wrong_2.mp3"});
    EXPECT_NEAR(whenHeard("fr_wrong_2.mp3", wrongAt), wrongAt + 0.7, kFrameSeconds + 1e-6);
    draws({0});  // pencil1
    const double rightAt = now();
    tap(*game->items()[0]);
    wait(1);
    EXPECT_EQ(effects(rightAt), (std::vector<std::string>{"pencil1.mp3", "magic.mp3"}));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(SilentPicturesTest, PicturesAddedBeforeAndAfterTheItemsAndTheLastRightTapHook) {
    auto* game = start("en");
    ASSERT_NE(game->panel, nullptr);
    ASSERT_NE(game->mark, nullptr);
    const int firstFill = indexOf(*game, game->items()[0]->fill());
    const int lastMenu = indexOf(*game, game->items()[1]->parent());
    EXPECT_LT(indexOf(*game, game->panel), firstFill);
    EXPECT_GT(indexOf(*game, game->mark), lastMenu);
    EXPECT_LT(indexOf(*game, game->mark), indexOf(*game, game->banner()));

    tap(*game->items()[0]);
    EXPECT_EQ(game->lastRightTaps, 1);
    EXPECT_TRUE(game->items()[0]->fill()->isVisible());
    EXPECT_FALSE(game_->question()->isFinished());
    EXPECT_FALSE(game_->isScheduled("nextQuestion"));
}
