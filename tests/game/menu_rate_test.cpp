// The review prompt: asked on leaving the parent settings until a review was given, what each
// answer says, stores and opens.
#include "game/menus/menu_rate.h"

#include "fixture.h"
#include "game/app/links.h"
#include "game/menus/main_menu.h"
#include "game/menus/settings.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// The answers in the 1024 x 640 window: yes 65 above the middle, later 100 below.
constexpr Vec2 kYes{512, 385};
constexpr Vec2 kLater{512, 220};
constexpr Vec2 kSettingsBack{43, 597};

class MenuRateTest : public GameTest {
  protected:
    void leaveSettings() {
        director().replaceScene(Settings::scene());
        step();
        tap(kSettingsBack);
        step();
    }
    std::string scene() const { return mainLayer() ? mainLayer()->typeName() : ""; }
};

}  // namespace

TEST_F(MenuRateTest, AskedOnEveryLeavingUntilAReviewIsGiven) {
    run(MainMenu::scene());
    leaveSettings();
    EXPECT_EQ(scene(), "MenuRate");
    EXPECT_EQ(effects().back(), "please.mp3");

    log_.clear();
    tap(kLater);
    step();
    EXPECT_EQ(effects(), (std::vector<std::string>{"no.mp3", "click.mp3"}));
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(store().getBool(keys::reviewDone));

    leaveSettings();
    EXPECT_EQ(scene(), "MenuRate");
    log_.clear();
    tap(kYes);
    tap(kYes);
    wait(1.4);
    EXPECT_TRUE(opened_.empty());  // the prompt stays for a moment
    EXPECT_EQ(scene(), "MenuRate");
    wait(0.2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"yes.mp3", "click.mp3"}));
    EXPECT_EQ(opened_, std::vector<std::string>{links::storeDetailsLink});
    EXPECT_TRUE(store().getBool(keys::reviewDone));
    step();
    EXPECT_EQ(scene(), "MainMenu");

    leaveSettings();
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MenuRateTest, OtherLanguagesSpeakTheirOwnVoicesOnPlainButtons) {
    setLanguage("fr");
    run(MenuRate::scene());
    EXPECT_EQ(effects(), std::vector<std::string>{"fr_please.mp3"});
    EXPECT_EQ(findAll(mainLayer(), "Label").size(), 3u);  // the title and a word on each answer
    tap(kLater);
    EXPECT_EQ(effects().at(1), "fr_no.mp3");
}

TEST_F(MenuRateTest, LeavingBeforeTheStorePageOpensDropsIt) {
    run(MenuRate::scene());
    tap(kYes);
    wait(0.5);
    tap(kLater);
    step();
    wait(2);
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(store().getBool(keys::reviewDone));
}
