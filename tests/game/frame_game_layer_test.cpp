// The activity screen: where its pieces stand on any window, which activity comes next, counting
// finished questions up to the stamp board, the back button during the wait, and the crayons.
#include "engine/gfx/sprite.h"
#include "fixture.h"
#include "game/activities/activity_table.h"
#include "game/activities/game1.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/question.h"
#include "game/frame/scale_button.h"
#include "game/menus/main_menu.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

class GameLayerTest : public GameTest {
  protected:
    GameLayer* game() const { return layer<GameLayer>(); }
    // Finishes the question on screen as its activity would, and lets the 3.5 s pass.
    void finishQuestion() {
        GameLayer* g = game();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->question(), nullptr);
        g->schedule(
            "nextQuestion", [g](float dt) { g->nextQuestion(dt); }, 3.5f);
        g->question()->finalAnswer(1);
        wait(3.6);
    }
    void onlyOn(std::initializer_list<int> on) {
        for (int n = 1; n <= kActivities; ++n) store().setBool(keys::options(n), false);
        for (int n : on) store().setBool(keys::options(n), true);
    }
};

}  // namespace

namespace {

// Design-unit positions on a window that is not 1024 x 640 (every picture here is 100 x 100): the
// children, the pink bar, the back button, the banner and the speaker follow the window's edges
// (the screen's offset divided by its scale), and the bar spans the window's width.
struct WindowCase {
    const char* name;
    Size window;
    Vec2 boy, girl, bar, back, banner, speaker;
};

// The case's name in test names, not its bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class GameLayerWindow : public GameLayerTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    // The pieces of the screen on the window as the case says.
    static void expectPieces(GameLayer* g, const WindowCase& c);
};

void expectAt(const Node& n, Vec2 p) {
    EXPECT_NEAR(n.position().x, p.x, 1e-3f);
    EXPECT_NEAR(n.position().y, p.y, 1e-3f);
}

}  // namespace

void GameLayerWindow::expectPieces(GameLayer* g, const WindowCase& c) {
    ASSERT_NE(g, nullptr);

    const auto kids = g->getKids();
    ASSERT_EQ(kids.size(), 2u);
    expectAt(*kids[0], c.boy);
    expectAt(*kids[1], c.girl);
    Sprite* bar = nullptr;
    ScaleButton* back = nullptr;
    for (Node* n : g->children()) {
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->imageName() == "pinkbar.png") bar = s;
        if (n != g->crayonMenu() && n->typeName() == "Menu")
            back = dynamic_cast<ScaleButton*>(n->children().front());
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(back, nullptr);
    expectAt(*bar, c.bar);
    const float windowWidth = c.window.width / g->scale();
    EXPECT_GE(bar->contentSize().width * bar->scaleX(), windowWidth - 1e-3f);
    EXPECT_GE(bar->scaleX(), 2);
    expectAt(*back, c.back);
    EXPECT_EQ(back->scale(), 0.7f);

    auto* letters = dynamic_cast<Game1*>(find(g, "Game1"));
    ASSERT_NE(letters, nullptr);
    expectAt(*letters->banner(), c.banner);
    Node* speaker = find(letters, "ScaleButton");
    ASSERT_NE(speaker, nullptr);
    expectAt(*speaker, c.speaker);
    EXPECT_EQ(speaker->scale(), 0.7f);

    // Over the background, bar and children lies the question; over the question, the crayons.
    EXPECT_EQ(kids[0]->zOrder(), 2);
    EXPECT_EQ(g->question()->zOrder(), 100);
    EXPECT_EQ(g->question()->tag(), 100);
    EXPECT_EQ(g->crayonMenu()->zOrder(), 255);
    EXPECT_EQ(bar->zOrder(), 0);
}

TEST_P(GameLayerWindow, PiecesStandWhereTheWindowPutsThem) {
    director().setWindowSize(GetParam().window);
    onlyOn({1});
    run(screens::questionScreen());
    expectPieces(game(), GetParam());
}

// A tablet turned during the question: the same question, laid out again as if made for the window.
TEST_P(GameLayerWindow, PiecesFollowTheWindowWhenItTurnsDuringTheQuestion) {
    director().setWindowSize({720, 1280});
    onlyOn({1});
    run(screens::questionScreen());
    GameLayer* before = game();
    Question* question = before->question();
    director().setWindowSize(GetParam().window);
    wait(0.1);
    ASSERT_EQ(game(), before);
    EXPECT_EQ(game()->question(), question);
    EXPECT_EQ(director().runningScene()->scale(), 1);
    EXPECT_NEAR(game()->scale(), Utilities::getScaleNeededForInnerLayer(), 1e-6f);
    expectPieces(game(), GetParam());
}

// 1280 x 720: scale 1.125, offset (64, 0), so 56.89 design units beside the design area.
// 1280 x 960: scale 1.25, offset (0, 80), so 64 design units above and below it.
INSTANTIATE_TEST_SUITE_P(
    Windows, GameLayerWindow,
    ::testing::Values(
        WindowCase{"wide",
                   {1280, 720},
                   {990.8889f, 110},
                   {37.1111f, 110},
                   {512, 590},
                   {-13.8889f, 597},
                   {512, 597},
                   {1037.8889f, 597}},
        WindowCase{"tall", {1280, 960}, {934, 46}, {94, 46}, {512, 654}, {43, 661}, {512, 661}, {981, 661}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLayerTest, TheOnlyActivityOnRepeatsWhateverTheDraws) {
    onlyOn({7});
    store().setInt(keys::lastQuestionNumber, 7);
    draws({0});  // would be activity 1
    run(screens::questionScreen());
    ASSERT_NE(game()->question(), nullptr);
    EXPECT_EQ(game()->question()->number(), 7);
    EXPECT_EQ(store().getInt(keys::lastQuestionNumber), 7);
    EXPECT_NE(find(game(), "Game7"), nullptr);
}

TEST_F(GameLayerTest, TwoActivitiesOnAlternateWhateverTheDraws) {
    onlyOn({1, 2});
    std::vector<int> played;
    for (int q = 0; q < 6; ++q) {
        run(screens::questionScreen());
        played.push_back(game()->question()->number());
    }
    const std::vector<int> oneTwo = {1, 2, 1, 2, 1, 2};
    const std::vector<int> twoOne = {2, 1, 2, 1, 2, 1};
    EXPECT_TRUE(played == oneTwo || played == twoOne);
}

TEST_F(GameLayerTest, AStoreWithEveryActivityOffStillPlays) {
    onlyOn({});
    store().setInt(keys::lastQuestionNumber, 1);
    run(screens::questionScreen());
    ASSERT_NE(game()->question(), nullptr);
    const int n = game()->question()->number();
    EXPECT_TRUE(activities::has(n));
    EXPECT_NE(n, 1);
    EXPECT_FALSE(store().getBool(keys::options(1)));  // the store is left as the parent set it
}

TEST_F(GameLayerTest, ThreeFinishedQuestionsOpenTheStampBoardAndTheCountRestarts) {
    run(screens::questionScreen());
    finishQuestion();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 1);
    wait(0.6);  // the slide from the top
    ASSERT_NE(game(), nullptr);
    finishQuestion();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 2);
    wait(0.6);
    finishQuestion();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
    EXPECT_NE(layer<Stamps>(), nullptr);

    // Back from the board the count starts at 0 again.
    director().replaceScene(screens::questionScreen());
    step();
    finishQuestion();
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 1);
}

TEST_F(GameLayerTest, TheNextScreenSlidesInFromTheTop) {
    run(screens::questionScreen());
    GameLayer* first = game();
    finishQuestion();
    // The new screen is on stage at once, above the window, and slides down in 0.5 s.
    GameLayer* next = dynamic_cast<GameLayer*>(find(director().runningScene(), "GameLayer"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_GT(next->convertToWorldSpace({0, 0}).y, 0);
    wait(0.55);
    EXPECT_NEAR(next->convertToWorldSpace({0, 0}).y, 0, 0.5);
    // Handed over from the slide to the stage, the screen was built once.
    EXPECT_EQ(layer<GameLayer>(), next);
    EXPECT_EQ(findAll(next, "Question").size(), 1u);
    EXPECT_EQ(findAll(next, "Menu").size() - findAll(next->question(), "Menu").size(), 2u);
}

TEST_F(GameLayerTest, BackDuringTheWaitAddsNothing) {
    run(screens::questionScreen());
    GameLayer* g = game();
    g->schedule(
        "nextQuestion", [g](float dt) { g->nextQuestion(dt); }, 3.5f);
    g->question()->finalAnswer(1);
    wait(1.0);
    tap(Vec2{43, 597});  // the back button
    EXPECT_EQ(count("button.wav"), 1u);
    step();
    EXPECT_NE(layer<MainMenu>(), nullptr);
    wait(4);
    EXPECT_NE(layer<MainMenu>(), nullptr);
    EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), 0);
}

TEST_F(GameLayerTest, ATappedCrayonIsStoredAtOnceAndRaised) {
    run(screens::questionScreen());
    auto crayons = game()->crayonMenu()->items();
    ASSERT_EQ(crayons.size(), 4u);
    EXPECT_EQ(crayons[0]->position().y, 62);
    EXPECT_EQ(crayons[2]->position().y, -8);

    int flushes = 0;
    store().setObserver(nullptr, [&flushes] { ++flushes; });
    tap(Vec2{556, 30});
    EXPECT_EQ(effects().back(), "changepencil.mp3");
    EXPECT_EQ(store().getInt(keys::whichCrayon), 2);
    EXPECT_EQ(flushes, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(crayons[static_cast<std::size_t>(i)]->position().y, i == 2 ? 70 : -8);
    EXPECT_EQ(game()->getActiveColor(), (Color3{255, 192, 0}));

    director().replaceScene(screens::questionScreen());
    step();
    EXPECT_EQ(game()->crayonMenu()->items()[2]->position().y, 62);
}

TEST_F(GameLayerTest, ChildrenBlinkForATenthOfASecond) {
    draws({0, 0, 0, 1});  // the next blink 3 s after the first
    run(screens::questionScreen());
    auto kids = game()->getKids();
    ASSERT_EQ(kids.size(), 2u);
    Node* blink = kids[0]->children().front();
    EXPECT_FALSE(blink->isVisible());
    wait(0.4);
    EXPECT_TRUE(blink->isVisible());
    wait(0.1);
    EXPECT_FALSE(blink->isVisible());
    wait(2.85);
    EXPECT_FALSE(blink->isVisible());
    wait(0.1);
    EXPECT_TRUE(blink->isVisible());
}
