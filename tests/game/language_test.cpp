// The language choice: the chosen language marked, a tap that switches the whole game at once and
// for good, and the way back to the scene that opened it.
#include "game/menus/language.h"

#include "fixture.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/menus/main_menu.h"
#include "game/menus/settings.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

using namespace engine;

namespace {

class LanguageTest : public GameTest {
  protected:
    Language* choice() const { return layer<Language>(); }
    void open() {
        run(Language::scene());
        ASSERT_NE(choice(), nullptr);
        log_.clear();
    }
    // The flags whose resting picture is the pressed one.
    std::vector<int> marked() const {
        std::vector<int> out;
        for (int n = 1; n <= 12; ++n) {
            const std::string& shown = choice()->flag(n)->normalImage()->imageName();
            if (shown == "flag-" + std::to_string(n) + "_p.png") out.push_back(n);
        }
        return out;
    }
};

}  // namespace

TEST_F(LanguageTest, TwelveFlagsInAGridWithTheCurrentOneMarked) {
    setLanguage("ge");
    open();
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(choice()->flag(n)->tag(), n);
        EXPECT_EQ(choice()->flag(n)->position(),
                  (Vec2{190.0f + 320 * ((n - 1) % 3), 525.0f - 140 * ((n - 1) / 3)}));
    }
    EXPECT_EQ(marked(), std::vector<int>{4});
    EXPECT_EQ(choice()->flag(4)->selectedImage()->imageName(), "flag-4.png");
}

TEST_F(LanguageTest, ATapSwitchesTheGameAtOnceAndForGood) {
    open();
    tap(*choice()->flag(12));
    EXPECT_EQ(effects(), std::vector<std::string>{"button.wav"});
    EXPECT_EQ(Utilities::languageString(), "ar");
    EXPECT_FALSE(store().getBool(keys::english));
    EXPECT_TRUE(store().getBool(keys::forcedLanguage));
    EXPECT_EQ(store().getString(keys::lastLanguage), "ar");
    EXPECT_EQ(marked(), std::vector<int>{12});
    EXPECT_NE(choice(), nullptr);  // the choice stays open

    // The next scene is built in the new language: captions on the main menu, French voices in a
    // question.
    tap(*choice()->flag(3));
    director().replaceScene(MainMenu::scene());
    step();
    EXPECT_NE(find(mainLayer(), "Label"), nullptr);
    director().replaceScene(screens::questionScreen());
    step();
    wait(1);
    bool french = false;
    for (const std::string& name : effects()) french = french || name.rfind("fr_", 0) == 0;
    EXPECT_TRUE(french);
}

// A language whose voices a web page is still fetching: the flag pulses and the game switches
// once they came; a tap on another flag meanwhile gives up the wait; voices that cannot come
// leave the language as it was.
TEST_F(LanguageTest, ALanguageStillComingSwitchesWhenItCame) {
    open();
    files_ = {{"fr", Host::Files::coming}, {"ru", Host::Files::coming}};
    tap(*choice()->flag(3));
    EXPECT_EQ(choice()->waiting(), 3);
    EXPECT_EQ(Utilities::languageString(), "en");
    EXPECT_FALSE(store().getBool(keys::forcedLanguage));
    wait(0.5);
    EXPECT_GT(choice()->flag(3)->scale(), 1.0f);  // pulsing
    EXPECT_EQ(marked(), std::vector<int>{1});

    files_["fr"] = Host::Files::here;
    wait(0.2);
    EXPECT_EQ(choice()->waiting(), 0);
    EXPECT_EQ(Utilities::languageString(), "fr");
    EXPECT_EQ(store().getString(keys::lastLanguage), "fr");
    EXPECT_EQ(marked(), std::vector<int>{3});
    EXPECT_EQ(choice()->flag(3)->scale(), 1.0f);

    tap(*choice()->flag(9));
    EXPECT_EQ(choice()->waiting(), 9);
    tap(*choice()->flag(1));  // English is always here
    EXPECT_EQ(choice()->waiting(), 0);
    EXPECT_EQ(choice()->flag(9)->scale(), 1.0f);
    EXPECT_EQ(Utilities::languageString(), "en");

    files_["ar"] = Host::Files::missing;
    tap(*choice()->flag(12));
    EXPECT_EQ(choice()->waiting(), 0);
    wait(1);
    EXPECT_EQ(Utilities::languageString(), "en");
    EXPECT_EQ(store().getString(keys::lastLanguage), "en");
    EXPECT_EQ(marked(), std::vector<int>{1});
}

// A tablet turned while a flag waits: the choice is made again for the new size and the flag
// still waits, and the game switches when the voices came.
TEST_F(LanguageTest, AWaitingFlagStillWaitsAfterTheWindowChangedSize) {
    open();
    files_ = {{"ru", Host::Files::coming}};
    tap(*choice()->flag(9));
    const Language* before = choice();
    director().setWindowSize({720, 1280});
    step();
    ASSERT_NE(choice(), nullptr);
    ASSERT_NE(choice(), before);  // made again
    EXPECT_EQ(choice()->waiting(), 9);
    EXPECT_EQ(effects(), std::vector<std::string>{"button.wav"});  // the tap's click, not another

    files_["ru"] = Host::Files::here;
    wait(0.2);
    EXPECT_EQ(choice()->waiting(), 0);
    EXPECT_EQ(Utilities::languageString(), "ru");
    EXPECT_EQ(marked(), std::vector<int>{9});
}

TEST_F(LanguageTest, BackReturnsToTheSceneThatOpenedIt) {
    struct Case {
        bool fromMainMenu;
        const char* next;
    };
    for (const Case c : {Case{true, "MainMenu"}, Case{false, "Settings"}}) {
        SCOPED_TRACE(c.next);
        store().setBool(keys::languageMainMenu, c.fromMainMenu);
        director().replaceScene(Language::scene());
        step();
        tap(Vec2{43, 597});
        step();
        ASSERT_NE(mainLayer(), nullptr);
        EXPECT_EQ(mainLayer()->typeName(), c.next);
        EXPECT_FALSE(store().getBool(keys::languageMainMenu));
    }
}
