// A child's first round from the launch: logos, menu, three questions answered, the stamp board,
// play again, back to the menu, and the music all along.
#include "fixture.h"
#include "game/app/app_delegate.h"
#include "game/frame/connecting.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/menus/main_menu.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

class FirstRoundTest : public GameTest {
  protected:
    template <class T>
    bool waitFor(double limit) {
        const double end = now() + limit;
        while (!layer<T>() && now() < end) step();
        return layer<T>() != nullptr;
    }
    ItemChoice* rightItem() const {
        for (Node* n : findAll(mainLayer(), "ItemChoice")) {
            auto* item = static_cast<ItemChoice*>(n);
            if (item->correct) return item;
        }
        return nullptr;
    }
    // Answers the question on the screen: taps the right picture, or draws each line to its partner.
    void answer() {
        if (ItemChoice* right = rightItem()) {
            tap(*right);
            EXPECT_TRUE(right->fill()->isVisible());
            return;
        }
        auto* connecting = dynamic_cast<ConnectingActivity*>(find(mainLayer(), "Game3"));
        if (!connecting) connecting = dynamic_cast<ConnectingActivity*>(find(mainLayer(), "Game18"));
        ASSERT_NE(connecting, nullptr) << "a question with nothing to answer";
        for (ItemChoice18* from : connecting->rowA()) {
            for (ItemChoice18* to : connecting->rowB()) {
                if (to->pairNumber != from->pairNumber) continue;
                press(windowPoint(*from));
                move(windowPoint(*to));
                release(windowPoint(*to));
            }
        }
        EXPECT_EQ(connecting->connectionsMade(), 3);
    }
};

}  // namespace

TEST_F(FirstRoundTest, FromTheLaunchThroughTheStampBoardAndBack) {
    store().setBool(keys::setup, false);  // a first start
    ASSERT_TRUE(app::applicationDidFinishLaunching());
    step();
    ASSERT_TRUE(waitFor<MainMenu>(5.2));
    wait(0.5);
    tap(Vec2{409.6f, 320});  // play
    step();

    for (int question = 1; question <= 3; ++question) {
        SCOPED_TRACE(question);
        ASSERT_TRUE(waitFor<GameLayer>(1));
        wait(0.6);  // the slide has ended
        answer();
        // The next screen comes 3.5 s after the question ends (after the count, when there is one).
        const double end = now() + 10;
        while (store().getInt(keys::nbRightQuestionsInRow) != question % 3 && now() < end) step();
        EXPECT_EQ(store().getInt(keys::nbRightQuestionsInRow), question % 3);
    }
    ASSERT_TRUE(waitFor<Stamps>(1));
    press(Stamps::kCorner);
    move({500, 300});
    release({500, 300});
    EXPECT_EQ(Stamps::placedStamps().size(), 1u);
    ASSERT_TRUE(waitFor<GameLayer>(4.5));

    wait(0.6);
    tap(Vec2{43, 597});  // back
    ASSERT_TRUE(waitFor<MainMenu>(0.1));
    wait(2);
    EXPECT_EQ(count("intro-kolirama.mp3"), 1u);  // the jingle only on the first visit
    EXPECT_EQ(musicPlayed().size(), 1u);         // the theme has played since the first menu
}
