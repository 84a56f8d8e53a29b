// What a child hears and sees around one question: the right tap's feedback in order and on
// time, the delayed frown that a right tap calls off, and praise that is not doubled.
#include <algorithm>

#include "engine/gfx/sprite.h"
#include "fixture.h"
#include "game/activities/game1.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"

using namespace engine;

namespace {

class QuestionTest : public GameTest {
  protected:
    // A screen with Game1 asking for "B" among A B C D (item 1), the next blink 4 s after the
    // first one.
    void startLetterQuestion() {
        draws({0, 0, 1, 2});
        run(screens::questionScreen());
        game_ = layer<GameLayer>();
        ASSERT_NE(game_, nullptr);
        activity_ = dynamic_cast<Game1*>(find(game_, "Game1"));
        ASSERT_NE(activity_, nullptr);
    }
    ItemChoice* item(int i) const { return activity_->items()[static_cast<std::size_t>(i)]; }
    Question* question() const { return game_->question(); }
    std::string boyFrame() const { return game_->getKids()[0]->frameName(); }
    std::string girlFrame() const { return game_->getKids()[1]->frameName(); }

    GameLayer* game_ = nullptr;
    Game1* activity_ = nullptr;
};

bool near(double a, double b) { return std::abs(a - b) <= kFrameSeconds + 1e-6; }

}  // namespace

TEST_F(QuestionTest, RightTapFeedbackFollowsTheQuestionTimeline) {
    startLetterQuestion();
    EXPECT_EQ(effects(), (std::vector<std::string>{"page.mp3", "qgame1.mp3"}));
    wait(2.0);  // the asked letter has been spoken at 1.6 s
    EXPECT_TRUE(near(whenHeard("l2.mp3"), 1.6));

    draws({2, 0});  // pencil3, then the cheer happy1
    const double t0 = now();
    tap(*item(1));
    const double tapped = heard("effect").back().at;
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"pencil3.mp3", "magic.mp3", "magic.mp3"}));
    EXPECT_EQ(findAll(question(), "ParticleSystem").size(), 2u);
    EXPECT_TRUE(item(1)->fill()->isVisible());
    EXPECT_EQ(item(1)->fill()->color(), (Color3{0, 124, 255}));
    EXPECT_TRUE(question()->isFinished());

    wait(0.45);
    EXPECT_TRUE(near(whenHeard("l2.mp3", t0) - tapped, 0.4));
    wait(0.6);
    EXPECT_TRUE(near(whenHeard("happy1.mp3", t0) - tapped, 1.0));
    EXPECT_EQ(boyFrame(), "boy3.png");
    EXPECT_EQ(girlFrame(), "girl3.png");
    EXPECT_EQ(findAll(game_, "ParticleSystem").size() - findAll(question(), "ParticleSystem").size(), 2u);

    // The praise of the right tap was called off by the celebration; the next screen comes 3.5 s
    // after the tap and asks its own question.
    const auto all = effects(t0);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                             [](const std::string& n) { return n.rfind("correct_", 0) == 0; }));
    wait(2.6);
    EXPECT_TRUE(near(whenHeard("page.mp3", t0) - tapped, 3.5 + kFrameSeconds));
    EXPECT_EQ(effects(t0).back().rfind("qgame", 0), 0u);
}

TEST_F(QuestionTest, WrongTapSaysTheLetterThenFrownsAndRecovers) {
    startLetterQuestion();
    wait(2.0);
    draws({1});  // wrong_2
    const double t0 = now();
    tap(*item(3));
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"l4.mp3"}));
    EXPECT_TRUE(item(3)->isEnabled());
    wait(0.75);
    EXPECT_TRUE(near(whenHeard("wrong_2.mp3", t0) - t0, 0.7));
    EXPECT_EQ(boyFrame(), "boy4.png");
    EXPECT_EQ(girlFrame(), "girl4.png");
    wait(1.5);
    EXPECT_EQ(boyFrame(), "boy1.png");
    EXPECT_FALSE(question()->isFinished());
}

TEST_F(QuestionTest, WrongTapJustBeforeTheRightOneFrownsNot) {
    startLetterQuestion();
    wait(2.0);
    const double t0 = now();
    tap(*item(0));
    wait(0.3);
    tap(*item(1));
    wait(2.0);
    const auto all = effects(t0);
    EXPECT_EQ(all.front(), "l1.mp3");
    EXPECT_TRUE(
        std::none_of(all.begin(), all.end(), [](const std::string& n) { return n.rfind("wrong_", 0) == 0; }));
    EXPECT_EQ(boyFrame(), "boy3.png");
}

TEST_F(QuestionTest, TapsAfterTheAnswerAreIgnored) {
    startLetterQuestion();
    wait(2.0);
    tap(*item(1));
    const auto afterRight = effects().size();
    tap(*item(1));  // disabled now
    tap(*item(2));  // the question is answered
    wait(0.2);
    EXPECT_EQ(effects().size(), afterRight);
    EXPECT_EQ(activity_->rightTaps(), 1);
}

TEST_F(QuestionTest, TwoRightAnswersHalfASecondApartPraiseOnce) {
    startLetterQuestion();
    wait(2.0);
    draws({4});  // correct_5
    const double t0 = now();
    question()->rightAnswer(1);
    wait(0.5);
    question()->rightAnswer(1);
    wait(1.0);
    EXPECT_EQ(count("magic.mp3"), 2u);
    EXPECT_TRUE(near(whenHeard("correct_5.mp3", t0) - t0, 1.25));
    EXPECT_EQ(boyFrame(), "boy2.png");
    wait(2.0);
    std::size_t praise = 0;
    for (const auto& n : effects(t0)) praise += n.rfind("correct_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(praise, 1u);
    EXPECT_EQ(boyFrame(), "boy1.png");
}

TEST_F(QuestionTest, OtherLanguagesPraiseAndCheerInTheirOwnWords) {
    setLanguage("fr");
    startLetterQuestion();
    wait(2.0);
    // Praise draws % 3 in French; the cheer redraws over happy3.
    draws({5, 2, 2, 3});
    const double t0 = now();
    question()->rightAnswer(1);
    wait(1.3);
    EXPECT_GE(whenHeard("fr_correct_3.mp3", t0), 0);
    question()->finalAnswer(1);
    wait(1.1);
    EXPECT_LT(whenHeard("happy3.mp3", t0), 0);
    EXPECT_GE(whenHeard("happy4.mp3", t0), 0);
}

TEST_F(QuestionTest, OnlyTheLatestDelayedSoundPlaysOnTheFirstDelay) {
    startLetterQuestion();
    wait(2.0);
    const double t0 = now();
    question()->playSound("", 1.0, "first.mp3");
    wait(0.5);
    question()->playSound("", 1.0, "second.mp3");
    wait(2.0);
    EXPECT_LT(whenHeard("first.mp3", t0), 0);
    EXPECT_TRUE(near(whenHeard("second.mp3", t0) - t0, 1.0));
    EXPECT_EQ(count("second.mp3"), 1u);
}
