// The pick-one frame as the number and shape activities configure it: their rings of pictures,
// banners and spoken questions in English and in another language.
#include "fixture.h"
#include "game/activities/game2.h"
#include "game/activities/game7.h"
#include "game/app/settings_keys.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"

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
