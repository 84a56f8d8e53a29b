// What comes next: the row of three numbers or of the shapes A B C A B on its panel, the members
// named one after another while the question plays, the answers and the one right among them.
#include "game/activities/game11_14.h"

#include "fixture.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "pick_one_checks.h"

using namespace engine;

namespace {

// The answers' places from left to right, shared by both games; the index is the same as in
// items().
const Vec2 kAnswers[3] = {{270, 300}, {512, 300}, {754, 300}};

// The row's members in the order they were added: their tag (the value they stand for).
std::vector<int> memberTags(const Node& activity) {
    std::vector<int> tags;
    // A negative tag marks a child that is no member. The panel and the question mark are children
    // too, so without this test they would be counted in the row.
    for (const Node* child : activity.children())
        if (child->tag() >= 0) tags.push_back(child->tag());
    return tags;
}

// Filters as memberTags does and keeps the same order, so entry m here has tag m there. The
// activity still owns the nodes; the pointers must not outlive it.
std::vector<const Node*> members(const Node& activity) {
    std::vector<const Node*> out;
    for (const Node* child : activity.children())
        if (child->tag() >= 0) out.push_back(child);
    return out;
}

using SequenceTest = GameTest;

}  // namespace

TEST_F(SequenceTest, ThreeCountedNumbersAndTheNextOneIsRight) {
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        auto* game = playOnly<Game11>(11, {});
        ASSERT_NE(game, nullptr);
        // A negative result means that no single right item was found, so the check below must
        // stop the test before the value is used as an index.
        const int right = rightItem(*game);
        ASSERT_GE(right, 0);
        std::vector<int> offered;
        std::vector<ExpectedItem> expected;
        for (int i = 0; i < 3; ++i) {
            const std::string frame = itemFrames(*game)[i];
            // std::stoi stops at the dot, so "8.png" gives 8.
            const int v = std::stoi(frame);
            // The row starts three below the right answer, so 3 is the smallest answer that keeps
            // it from going under 0.
            EXPECT_GE(v, 3);
            EXPECT_LE(v, 8);
            offered.push_back(v);
            expected.push_back({kAnswers[i], frame, 1, i == right, std::to_string(v) + ".mp3"});
        }
        expectItems(*game, expected);
        EXPECT_NE(offered[0], offered[1]);
        EXPECT_NE(offered[0], offered[2]);
        EXPECT_NE(offered[1], offered[2]);
        // With 3 as the right answer the row must be 0 1 2; with 8 it must be 5 6 7.
        const int next = offered[right];
        EXPECT_EQ(memberTags(*game), (std::vector<int>{next - 3, next - 2, next - 1}));
        const std::vector<Node*> children = game->children();
        ASSERT_FALSE(children.empty());
        // The panel has to be the first child added, ahead of the row that stands on it.
        EXPECT_EQ(static_cast<Sprite*>(children[0])->frameName(), "bg-little.png");
        EXPECT_EQ(children[0]->position(), (Vec2{512, 480}));
        EXPECT_EQ(game->banner()->string(), "Paint the number that comes next.");
    }
}

TEST_F(SequenceTest, TheNumbersRowStandsOverItsPanelBeforeTheAnswers) {
    // After the leading 0, a number is 3 plus its draw: 5 gives 8, the next 5 gives 8 again and is
    // drawn anew, 0 gives 3 and 2 gives 5. The last draw, 1, makes the middle answer right.
    auto* game = playOnly<Game11>(11, {0, 5, 5, 0, 2, 1});  // 8, (8) 3, 5; the 3 is right
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(itemFrames(*game), (std::vector<std::string>{"8.png", "3.png", "5.png"}));
    EXPECT_EQ(rightItem(*game), 1);
    const std::vector<const Node*> row = members(*game);
    ASSERT_EQ(row.size(), 3u);
    // Members stand 120 apart, and the question mark takes the next place, 572 + 120 = 692.
    const float xs[3] = {332, 452, 572};
    for (int m = 0; m < 3; ++m) {
        const auto* label = dynamic_cast<const Label*>(row[m]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), std::to_string(m));  // 0 1 2 ?
        EXPECT_EQ(label->position(), (Vec2{xs[m], 480}));
        EXPECT_EQ(label->zOrder(), 1);
        EXPECT_EQ(label->color(), (Color3{0, 0, 0}));
    }
    const auto children = game->children();
    // The mark carries no member tag, so it is found by its text. The cast gives null for children
    // that are not labels, which the lambda must test before reading the string.
    const auto mark = std::find_if(children.begin(), children.end(), [](const Node* n) {
        const auto* l = dynamic_cast<const Label*>(n);
        return l && l->string() == "?";
    });
    ASSERT_NE(mark, children.end());
    EXPECT_EQ((*mark)->position(), (Vec2{692, 480}));
    // The row and the mark come before the answers' fills.
    EXPECT_LT(mark - children.begin(),
              std::find(children.begin(), children.end(), game->items()[0]->fill()) - children.begin());
}

TEST_F(SequenceTest, TheShapesPatternIsABCABAndCIsRightmost) {
    for (std::uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        seed(s);
        auto* game = playOnly<Game14>(14, {});
        ASSERT_NE(game, nullptr);
        const std::vector<std::string> frames = itemFrames(*game);
        std::vector<int> shapes;
        for (const std::string& f : frames) {
            // Stops here on a foreign frame name, because std::stoi below would throw on text
            // without a leading number. "sh3.png" without its first two characters gives 3.
            ASSERT_EQ(f.rfind("sh", 0), 0u) << f;
            shapes.push_back(std::stoi(f.substr(2)));
        }
        for (int v : shapes) EXPECT_TRUE(v == 3 || v == 5 || v == 6 || v == 7 || v == 9) << v;
        // A, B and C must differ from one another, or the pattern would not single out one answer.
        EXPECT_NE(shapes[0], shapes[1]);
        EXPECT_NE(shapes[0], shapes[2]);
        EXPECT_NE(shapes[1], shapes[2]);
        // The answers stand in the order A B C, so the right one is at index 2 in each question.
        // The sound's name begins with "s", not with the "sh" of the frame.
        std::vector<ExpectedItem> expected;
        for (int i = 0; i < 3; ++i)
            expected.push_back({kAnswers[i], frames[i], 1, i == 2, "s" + std::to_string(shapes[i]) + ".mp3"});
        expectItems(*game, expected);
        EXPECT_EQ(memberTags(*game),
                  (std::vector<int>{shapes[0], shapes[1], shapes[2], shapes[0], shapes[1]}));
        // The gaps are uneven, 88 and then 96 three times, so the places are listed and not
        // computed.
        const float xs[5] = {280, 368, 464, 560, 656};
        const std::vector<const Node*> row = members(*game);
        for (int m = 0; m < 5; ++m) {
            EXPECT_EQ(row[m]->position(), (Vec2{xs[m], 480}));
            EXPECT_EQ(row[m]->scale(), 0.4f);
            EXPECT_EQ(row[m]->zOrder(), 255);
        }
        EXPECT_EQ(game->banner()->string(), "Paint the shape that comes next.");
    }
}

TEST_F(SequenceTest, EachMemberIsNamedMidwayThroughItsPulse) {
    // Draws follow the same rule in each case. For Game11 in French, 3, 0 and 4 give the answers
    // 6, 3 and 7, and the last 0 makes the 6 right, so the row is 3 4 5. For Game14 a shape is its
    // draw plus 1: 2, 4 and 8 give 3, 5 and 9.
    const struct {
        int number;
        const char* code;
        std::initializer_list<std::uint32_t> draws;
        std::vector<std::string> names;
        std::vector<double> at;  // when each is named
        const char* question;
    } cases[] = {
        {11, "en", {0, 5, 5, 0, 2, 1}, {"0.mp3", "1.mp3", "2.mp3"}, {2.65, 3.45, 4.25}, "qgame11.mp3"},
        {11,
         "fr",
         {0, 3, 0, 4, 0},
         {"fr_3.mp3", "fr_4.mp3", "fr_5.mp3"},
         {2.65, 3.45, 4.25},
         "fr_qgame11.mp3"},
        // Shapes 3, 5 and 9, with a pause between A B C and the repeated A B.
        {14,
         "en",
         {0, 2, 4, 8},
         {"s3.mp3", "s5.mp3", "s9.mp3", "s3.mp3", "s5.mp3"},
         {2.65, 3.45, 4.25, 5.85, 6.65},
         "qgame14.mp3"},
        {14,
         "ar",
         {0, 2, 4, 8},
         {"ar_s3.mp3", "ar_s5.mp3", "ar_s9.mp3", "ar_s3.mp3", "ar_s5.mp3"},
         {2.65, 3.45, 4.25, 5.85, 6.65},
         "ar_qgame14.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Game") + std::to_string(c.number) + " " + c.code);
        setLanguage(c.code);
        // Taken before the game starts, since the question must sound at this very time and the
        // names are timed from it.
        const double t0 = now();
        draws(c.draws);
        ASSERT_NE(playOnly(c.number), nullptr);
        EXPECT_EQ(whenHeard(c.question, t0), t0);
        // Outlasts the latest name, due at 6.65 s, so a surplus name soon after it would show up
        // in the list as well.
        wait(7.5);
        std::vector<std::string> named = withoutPageTurn(effects(t0));
        ASSERT_FALSE(named.empty());
        EXPECT_EQ(named.front(), c.question);
        named.erase(named.begin());
        EXPECT_EQ(named, c.names);
        // Shapes A and B are named twice under the same file name, so each search starts just
        // after the previous hit. For "s3.mp3" the first search finds 2.65 s; the fourth starts
        // after 4.25 s and finds 5.85 s.
        double from = t0;
        for (std::size_t m = 0; m < c.names.size(); ++m) {
            const double at = whenHeard(c.names[m], from);
            EXPECT_NEAR(at - t0, c.at[m], kFrameSeconds + 1e-6) << c.names[m];
            from = at + 1e-6;
        }
    }
}

TEST_F(SequenceTest, TheSpeakerAsksAgainWithoutTheRowAndAWrongAnswerSaysItsName) {
    auto* game = playOnly<Game11>(11, {0, 5, 5, 0, 2, 1});  // 8 3 5, 0 1 2 ?
    ASSERT_NE(game, nullptr);
    // The last name falls at 4.25 s; waiting past it keeps the first round's names out of the
    // effects counted from t.
    wait(5);
    double t = now();
    game->askQuestion();
    wait(2);
    EXPECT_EQ(effects(t), std::vector<std::string>{"qgame11.mp3"});
    // Must be queued before the tap, which uses it to choose the frown.
    draws({0});  // wrong_1
    t = now();
    // The 8 is wrong: it says its own name at once and the frown follows 0.7 s later, so one
    // second covers both.
    tap(*game->items()[0]);
    wait(1);
    EXPECT_EQ(effects(t), (std::vector<std::string>{"8.mp3", "wrong_1.mp3"}));
    EXPECT_NEAR(whenHeard("wrong_1.mp3", t) - t, 0.7, kFrameSeconds + 1e-6);
    // A wrong answer leaves the question open, and a single right tap finishes it.
    tap(*game->items()[1]);
    EXPECT_TRUE(game->container()->isFinished());
}
