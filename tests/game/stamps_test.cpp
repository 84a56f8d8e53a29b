// The stamp board: a drop on the board prints a stamp and play goes on, a drop beside it or a
// drag the system cancels sends the magic stamp home, and printed stamps come back on every
// later visit.
#include "game/rewards/stamps.h"

#include <cmath>

#include "engine/gfx/label.h"
#include "fixture.h"
#include "game/frame/game_layer.h"

using namespace engine;

namespace {

class StampsTest : public GameTest {
  protected:
    Stamps* board() const { return layer<Stamps>(); }
    void open() {
        run(Stamps::scene());
        ASSERT_NE(board(), nullptr);
    }
    // Drags the magic stamp from its corner to p and lets go.
    void dragTo(Vec2 p) {
        press(Stamps::kCorner);
        move({(Stamps::kCorner.x + p.x) / 2, (Stamps::kCorner.y + p.y) / 2});
        move(p);
        release(p);
    }
    std::vector<Node*> printed() const {
        std::vector<Node*> out;
        for (Node* n : board()->innerLayer()->children()) {
            auto* s = dynamic_cast<Sprite*>(n);
            if (s && s->frameName().rfind("st", 0) == 0 && s->frameName().rfind("stamp_", 0) != 0)
                out.push_back(n);
        }
        return out;
    }
};

}  // namespace

TEST_F(StampsTest, OpensWithTheStampVoiceAndAPulsingStampInTheCorner) {
    open();
    EXPECT_EQ(effects().front(), "stamp.mp3");
    EXPECT_EQ(board()->magicStamp()->position(), Stamps::kCorner);
    wait(0.4);
    EXPECT_NEAR(board()->magicStamp()->scale(), 1.2f, 0.01f);
}

TEST_F(StampsTest, ADropOnTheBoardPrintsAStampAndPlayGoesOn) {
    open();
    draws({3});  // stamp 10
    const double t0 = now();
    dragTo({500, 300});
    const double dropped = now() - kFrameSeconds;
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(static_cast<Sprite*>(printed()[0])->frameName(), "st10.png");
    EXPECT_EQ(printed()[0]->position(), (Vec2{500, 300}));
    EXPECT_EQ(printed()[0]->scale(), 0.75f);
    EXPECT_EQ(printed()[0]->zOrder(), 254);
    EXPECT_EQ(board()->magicStamp()->frameName(), "stamp_2.png");
    EXPECT_EQ(effects(t0), (std::vector<std::string>{"stamp-fx.mp3"}));
    ASSERT_EQ(Stamps::placedStamps().size(), 1u);
    EXPECT_EQ(Stamps::placedStamps()[0].getStamp(), 10);

    wait(0.55);
    EXPECT_NEAR(whenHeard("applause.mp3", t0) - dropped, 0.5, 2 * kFrameSeconds);
    // Touches are off now: another drag moves nothing.
    press({148, 164});
    move({600, 300});
    release({600, 300});
    EXPECT_EQ(printed().size(), 1u);

    wait(1.0);
    EXPECT_EQ(board()->magicStamp()->frameName(), "stamp_1.png");
    EXPECT_EQ(board()->magicStamp()->position(), Stamps::kCorner);
    wait(4.3 - (now() - dropped) - 0.05);
    EXPECT_NE(board(), nullptr);
    wait(0.1);
    EXPECT_NE(layer<GameLayer>(), nullptr);
}

TEST_F(StampsTest, DropsBesideTheBoardSendTheStampHome) {
    struct Case {
        Vec2 drop;
        bool prints;
    };
    // Left of the board, above its top line, and far below (there is no lower edge).
    const Case cases[] = {{{30, 300}, false}, {{500, 560}, false}, {{500, -20}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop.x * 1000 + c.drop.y);
        open();
        dragTo(c.drop);
        EXPECT_EQ(printed().size(), c.prints ? 1u : 0u);
        if (!c.prints) {
            wait(1.05);
            EXPECT_EQ(board()->magicStamp()->position(), Stamps::kCorner);
            EXPECT_FALSE(board()->isDragging());
            wait(0.4);
            EXPECT_GT(board()->magicStamp()->scale(), 1.1f);  // pulsing again
        }
        Stamps::placedStamps().clear();
    }
}

TEST_F(StampsTest, OnAScaledWindowTheZoneAndThePrintAreInDesignUnits) {
    // 1280 x 720: the design area is scaled by 1.125 and starts 64 pixels from the left.
    director().setWindowSize({1280, 720});
    const auto inWindow = [](Vec2 design) { return Vec2{64 + design.x * 1.125f, design.y * 1.125f}; };
    struct Case {
        Vec2 drop;  // design units
        bool prints;
    };
    // 109 pixels from the left is still left of the zone; 630 pixels up is above its top line.
    const Case cases[] = {{{500, 300}, true}, {{40, 300}, false}, {{500, 560}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop.x * 1000 + c.drop.y);
        open();
        press(windowPoint(*board()->magicStamp()));
        move(inWindow({300, 250}));
        move(inWindow(c.drop));
        release(inWindow(c.drop));
        ASSERT_EQ(printed().size(), c.prints ? 1u : 0u);
        if (c.prints) {
            EXPECT_NEAR(printed()[0]->position().x, c.drop.x, 1e-3f);
            EXPECT_NEAR(printed()[0]->position().y, c.drop.y, 1e-3f);
            EXPECT_NEAR(Stamps::placedStamps()[0].getPoint().x, c.drop.x, 1e-3f);
        }
        Stamps::placedStamps().clear();
    }
}

TEST_F(StampsTest, ACancelledDragEndsLikeADropBesideTheBoard) {
    open();
    press(Stamps::kCorner);
    move({400, 300});
    EXPECT_TRUE(board()->isDragging());
    cancel();
    EXPECT_FALSE(board()->isDragging());
    wait(1.05);
    EXPECT_EQ(board()->magicStamp()->position(), Stamps::kCorner);
    // The board still takes the next drag.
    dragTo({600, 300});
    EXPECT_EQ(printed().size(), 1u);
}

TEST_F(StampsTest, AStampLetGoBeyondTheWindowComesBackWhateverIsTouchedNext) {
    // Let go past the left edge, then the board is touched again and again while it glides home.
    const double touchesAfter[] = {0.05, 0.5, 0.95};
    for (double after : touchesAfter) {
        SCOPED_TRACE(after);
        open();
        press(Stamps::kCorner);
        move({60, 230});
        move({-150, 300});
        release({-150, 300});
        wait(after);
        tap({512, 320});
        press({700, 100});
        wait(1.1);
        release({700, 100});
        EXPECT_EQ(board()->magicStamp()->position(), Stamps::kCorner);
        EXPECT_FALSE(board()->isDragging());
        dragTo({600, 300});
        EXPECT_EQ(printed().size(), 1u) << "the board can be left";
        Stamps::placedStamps().clear();
    }
}

TEST_F(StampsTest, ATouchBesideTheStampOnlyStopsItsPulse) {
    open();
    wait(0.2);
    press({700, 400});
    const float frozen = board()->magicStamp()->scale();
    wait(0.5);
    release({700, 400});
    EXPECT_EQ(board()->magicStamp()->scale(), frozen);
    EXPECT_FALSE(board()->isDragging());
    EXPECT_TRUE(printed().empty());
}

TEST_F(StampsTest, EarlierStampsAreShownAgainOnTheNextVisit) {
    open();
    draws({0});
    dragTo({300, 200});
    wait(4.5);
    director().replaceScene(Stamps::scene());
    step();
    draws({18});
    dragTo({700, 350});
    wait(4.5);
    director().replaceScene(Stamps::scene());
    step();
    const auto shown = printed();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(static_cast<Sprite*>(shown[0])->frameName(), "st7.png");
    EXPECT_EQ(shown[0]->position(), (Vec2{300, 200}));
    EXPECT_EQ(shown[0]->zOrder(), 15);
    EXPECT_EQ(static_cast<Sprite*>(shown[1])->frameName(), "st25.png");
    EXPECT_EQ(shown[1]->position(), (Vec2{700, 350}));
}

TEST_F(StampsTest, ATranslatedTitleTooWideShrinksToFit) {
    setLanguage("ru");
    open();
    Label* title = dynamic_cast<Label*>(find(mainLayer(), "Label"));
    ASSERT_NE(title, nullptr);
    if (title->contentSize().width == 0) GTEST_SKIP() << "no system font for labels";
    EXPECT_EQ(title->fontName(), "GROBOLDpro.ttf");
    EXPECT_EQ(title->color(), (Color3{204, 0, 153}));
    EXPECT_LT(title->scale(), 1.0f);
    EXPECT_LE(title->contentSize().width * title->scale(), 870.0f);
}

TEST_F(StampsTest, AStampLetGoOverTheMagicStampsHomeIsPrintedBesideIt) {
    // Let go on the corner itself, and just beside it: the print moves straight away from the
    // corner until the magic stamp, back home and at its largest pulse, covers none of it.
    for (const Vec2 drop : {Vec2{152, 170}, Vec2{210, 164}}) {
        SCOPED_TRACE(drop.x);
        Stamps::placedStamps().clear();
        open();
        dragTo(drop);
        ASSERT_EQ(printed().size(), 1u);
        wait(1.5);
        const Node* print = printed()[0];
        const Node* home = board()->magicStamp();
        ASSERT_EQ(home->position(), Stamps::kCorner);
        const Vec2 away = print->position() - Stamps::kCorner;
        const float clear = (home->contentSize().width * 1.2f + print->contentSize().width * 0.75f) / 2;
        EXPECT_GE(std::hypot(away.x, away.y), clear - 1e-3f);
        EXPECT_NEAR(away.y * (drop.x - Stamps::kCorner.x), away.x * (drop.y - Stamps::kCorner.y), 1e-2f);
        EXPECT_GT(away.x, 0);
        EXPECT_EQ(Stamps::placedStamps()[0].getPoint(), print->position());
    }
}
