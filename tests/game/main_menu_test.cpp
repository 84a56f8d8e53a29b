// The main menu: where its pieces stand on any window, the one-second hold that keeps children
// out of links and settings, the play and flag buttons, the music, and the back key.
#include "game/menus/main_menu.h"

#include "engine/audio/audio.h"
#include "engine/gfx/label.h"
#include "engine/input/menu.h"
#include "fixture.h"
#include "game/app/links.h"
#include "game/frame/game_layer.h"
#include "game/util/settings_keys.h"
#include "headless_run.h"

using namespace engine;

namespace {

// Where the buttons stand in a 1024 x 640 window with 100 x 100 pictures: the column hangs from
// the overlay's centre (974, 487) in steps of 84.
constexpr Vec2 kParents{974, 487};
constexpr Vec2 kRate{974, 403};
constexpr Vec2 kMore{974, 319};
constexpr Vec2 kVideo{908, 235};
constexpr Vec2 kNews{1030, 235};  // its picture reaches past the window's edge; tap what is seen
constexpr Vec2 kLanguage{974, 151};
constexpr Vec2 kPlay{409.6f, 320};
constexpr Vec2 kSettings{584.6f, 120};

class MainMenuTest : public GameTest {
  protected:
    MainMenu* menu() const { return layer<MainMenu>(); }
    void open() {
        run(MainMenu::scene());
        ASSERT_NE(menu(), nullptr);
        log_.clear();
    }
    bool heardAny(const char* a, const char* b) const { return count(a) + count(b) > 0; }
};

struct Gated {
    const char* name;
    Vec2 at;
    const char* link;   // or null: it leads to a parents' scene
    const char* scene;  // that scene's layer
    const char* sound;
};

// The case's name in test names, not its bytes.
void PrintTo(const Gated& c, std::ostream* os) { *os << c.name; }

class GatedButton : public MainMenuTest, public ::testing::WithParamInterface<Gated> {};

}  // namespace

TEST_P(GatedButton, AShortTapOpensNothing) {
    open();
    press(GetParam().at);
    step(10);
    EXPECT_TRUE(menu()->holdHint()->isVisible());
    release(GetParam().at);
    step();
    EXPECT_FALSE(menu()->holdHint()->isVisible());
    wait(1.5);
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(heardAny("button.wav", "click.mp3"));
    EXPECT_FALSE(store().getBool(keys::languageMainMenu));
    EXPECT_NE(menu(), nullptr);
}

TEST_P(GatedButton, AOneSecondHoldOpensItOnce) {
    const Gated& g = GetParam();
    open();
    press(g.at);
    wait(0.95);
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(count(g.sound), 0u);
    wait(0.1);
    EXPECT_EQ(count(g.sound), 1u);
    if (g.link) {
        EXPECT_EQ(opened_, std::vector<std::string>{g.link});
        wait(2.0);
        release(g.at);
        wait(0.5);
        EXPECT_EQ(opened_.size(), 1u);
        EXPECT_EQ(count("button.wav") + count("click.mp3"), 1u);
        EXPECT_NE(menu(), nullptr);  // opening a link leaves the menu on screen
    } else {
        step();
        ASSERT_NE(mainLayer(), nullptr);
        EXPECT_EQ(mainLayer()->typeName(), g.scene);
        EXPECT_TRUE(opened_.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, GatedButton,
                         ::testing::Values(Gated{"parents", kParents, links::parentsPageLink, "",
                                                 "button.wav"},
                                           Gated{"rate", kRate, links::storeDetailsLink, "", "button.wav"},
                                           Gated{"more", kMore, links::moreGamesLink, "", "button.wav"},
                                           Gated{"video", kVideo, links::videoLink, "", "button.wav"},
                                           Gated{"news", kNews, links::newsLink, "", "button.wav"},
                                           Gated{"settings", kSettings, nullptr, "Settings", "click.mp3"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Window positions of the pieces (every picture here is 100 x 100). The column hangs from the
// overlay's centre cx = W - 50 s at y0 = 487 s + p.y / s in steps of 84 s; play stands at
// (W / 2.5, H / 2), the settings button 175 s right of it and 200 s below.
struct MenuWindowCase {
    const char* name;
    Size window;
    Vec2 parents, rate, more, video, news, language, hint, play, settings, connector;
};

void PrintTo(const MenuWindowCase& c, std::ostream* os) { *os << c.name; }

class MainMenuWindow : public MainMenuTest, public ::testing::WithParamInterface<MenuWindowCase> {};

}  // namespace

TEST_P(MainMenuWindow, PiecesStandWhereTheWindowPutsThem) {
    const MenuWindowCase& c = GetParam();
    director().setWindowSize(c.window);
    open();
    const auto picture = [this](const std::string& image) -> Node* {
        for (Node* n : findAll(menu(), "Sprite")) {
            if (static_cast<Sprite*>(n)->imageName() == image) return n->parent() == menu() ? n : n->parent();
        }
        return nullptr;
    };
    const struct {
        const char* image;
        Vec2 at;
    } pieces[] = {{"bt_forparents.png", c.parents},
                  {"bt_kolrate.png", c.rate},
                  {"bt_games.png", c.more},
                  {"l_bt_youtube.png", c.video},
                  {"l_bt_news.png", c.news},
                  {"l_bt_flag1.png", c.language},
                  {"hold.png", c.hint},
                  {"btn_play.png", c.play},
                  {"bt_Setting.png", c.settings},
                  {"connector.png", c.connector}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.image);
        Node* n = picture(piece.image);
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->position().x, piece.at.x, 1e-3f);
        EXPECT_NEAR(n->position().y, piece.at.y, 1e-3f);
    }
    EXPECT_EQ(picture("l_bt_flag1.png")->tag(), 6);
    // The play button's menu over the column's, both over the pictures.
    EXPECT_EQ(picture("btn_play.png")->parent()->zOrder(), 2);
    EXPECT_EQ(picture("bt_forparents.png")->parent()->zOrder(), 1);
}

// 1280 x 720: s 1.125, p (64, 0). 1280 x 960: s 1.25, p (0, 80).
INSTANTIATE_TEST_SUITE_P(Windows, MainMenuWindow,
                         ::testing::Values(MenuWindowCase{"wide",
                                                          {1280, 720},
                                                          {1223.75f, 547.875f},
                                                          {1223.75f, 453.375f},
                                                          {1223.75f, 358.875f},
                                                          {1149.5f, 264.375f},
                                                          {1298, 264.375f},
                                                          {1223.75f, 169.875f},
                                                          {1223.75f, 642.375f},
                                                          {512, 360},
                                                          {708.875f, 135},
                                                          {641.375f, 202.5f}},
                                           MenuWindowCase{"tall",
                                                          {1280, 960},
                                                          {1217.5f, 672.75f},
                                                          {1217.5f, 567.75f},
                                                          {1217.5f, 462.75f},
                                                          {1135, 357.75f},
                                                          {1300, 357.75f},
                                                          {1217.5f, 252.75f},
                                                          {1217.5f, 777.75f},
                                                          {512, 480},
                                                          {730.75f, 230},
                                                          {655.75f, 305}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, SlidingToAnotherGatedButtonStartsNoNewHold) {
    open();
    press(kParents);
    wait(0.3);
    move(kMore);
    wait(2.0);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(menu()->holdHint()->isVisible());
    release(kMore);
    wait(1.5);
    EXPECT_TRUE(opened_.empty());

    // Off the button and back on within the second: the press was not held on it throughout.
    press(kParents);
    wait(0.3);
    move(kMore);
    move(kParents);
    wait(1.5);
    EXPECT_TRUE(opened_.empty());
}

// Letting go ends the hold: a press that follows starts its own second.
TEST_F(MainMenuTest, APressAfterLettingGoNeedsItsOwnWholeSecond) {
    open();
    press(kRate);
    wait(0.2);
    release(kRate);
    wait(0.2);
    press(kRate);
    wait(0.7);  // 1.1 s after the first press
    EXPECT_TRUE(opened_.empty());
    wait(0.25);  // 0.95 s after the second
    EXPECT_TRUE(opened_.empty());
    wait(0.1);
    EXPECT_EQ(opened_, std::vector<std::string>{links::storeDetailsLink});
}

// Short presses, however they are timed, never open anything: the scripts an outside probe found
// (a tap, then a short press 0.9 s later; two seconds of mashing; on the settings wheel and on a
// link, a lift and the next press in the same frame), played on the real game.
TEST(MainMenuGate, TapsAndMashingOpenNoLink) {
    const std::string lateShortPress =
        "wait 6\ntap 930 487\nwait 0.9\ndown 930 487\nwait 0.15\nup 930 487\nwait 2\n";
    std::string mash = "wait 6\n";
    for (const auto& [held, gap] : {std::pair{"0.112", "0.323"},
                                    {"0.130", "0.383"},
                                    {"0.124", "0.377"},
                                    {"0.053", "0.240"},
                                    {"0.144", "0.295"}}) {
        mash += std::string("down 930 487\nwait ") + held + "\nup 930 487\nwait " + gap + "\n";
    }
    mash += "wait 1.5\n";
    const auto sameFrame = [](const char* at) {
        const std::string p(at);
        return "wait 6\ndown " + p + "\nwait 0.5\nup " + p + "\ndown " + p + "\nwait 0.6\nup " + p +
               "\nwait 2\n";
    };
    for (const std::string& script : {lateShortPress, mash, sameFrame("930.9 487"), sameFrame("579 120")}) {
        const headlesstest::HeadlessRun run = headlesstest::headless({}, script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_FALSE(run.has(R"("ev":"url")")) << script;
        EXPECT_FALSE(run.has(R"("name":"Settings")")) << script;
    }
    const headlesstest::HeadlessRun held =
        headlesstest::headless({}, "wait 6\ndown 930 487\nwait 1.1\nup 930 487\n");
    EXPECT_EQ(held.count(R"("ev":"url")"), 1);
}

TEST_F(MainMenuTest, PlayAnswersAnOrdinaryTap) {
    open();
    tap(kPlay);
    EXPECT_EQ(effects(), std::vector<std::string>{"click.mp3"});
    step();
    EXPECT_NE(layer<GameLayer>(), nullptr);
}

TEST_F(MainMenuTest, TheLanguageFlagAnswersAnOrdinaryTap) {
    open();
    tap(kLanguage);
    EXPECT_EQ(effects(), std::vector<std::string>{"button.wav"});
    EXPECT_TRUE(store().getBool(keys::languageMainMenu));
    step();
    ASSERT_NE(mainLayer(), nullptr);
    EXPECT_EQ(mainLayer()->typeName(), "Language");
}

TEST_F(MainMenuTest, LinksHaveTheirForms) {
    EXPECT_EQ(std::string(links::storeDetailsLink), "market://details?id=com.quillmoss.kolirama");
    EXPECT_NE(std::string(links::parentsPageLink).find("/parents"), std::string::npos);
    EXPECT_EQ(std::string(links::moreGamesLink).rfind("https://", 0), 0u);
    EXPECT_NE(std::string(links::moreGamesLink).find("/store/apps/dev?id="), std::string::npos);
    EXPECT_NE(std::string(links::moreGamesLink).find("hl=en"), std::string::npos);
    EXPECT_NE(std::string(links::newsLink).find("/blog"), std::string::npos);
    EXPECT_NE(std::string(links::videoLink).find("/watch?v="), std::string::npos);
}

TEST_F(MainMenuTest, FirstVisitPlaysTheJingleThenTheTheme) {
    run(MainMenu::scene());
    EXPECT_EQ(whenHeard("intro-kolirama.mp3"), 0);
    EXPECT_TRUE(musicPlayed().empty());
    wait(2.0);
    const auto music = musicPlayed();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].name(), "kolirama.mp3");
    EXPECT_NE(music[0].fields.find("\"loop\":true"), std::string::npos);
    EXPECT_NEAR(music[0].at, 1.8, kFrameSeconds + 1e-6);
    EXPECT_TRUE(store().getBool(keys::didPlaySecondSong));
}

TEST_F(MainMenuTest, LeavingDuringTheJingleStartsTheThemeAtOnce) {
    run(MainMenu::scene());
    wait(0.5);
    tap(kPlay);
    step();
    const auto music = musicPlayed();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_LT(music[0].at, 0.6);
    wait(2.0);
    EXPECT_EQ(musicPlayed().size(), 1u);
}

TEST_F(MainMenuTest, WithMusicOffTheThemeWaitsSilently) {
    store().setBool(keys::optionsSound, false);
    run(MainMenu::scene());
    EXPECT_EQ(whenHeard("intro-kolirama.mp3"), 0);
    EXPECT_EQ(director().audio().musicVolume(), 0);
    wait(0.5);
    tap(kPlay);
    step();
    EXPECT_TRUE(musicPlayed().empty());
}

TEST_F(MainMenuTest, LaterVisitsKeepTheMusicGoing) {
    run(MainMenu::scene());
    wait(2.0);
    director().replaceScene(MainMenu::scene());
    step();
    wait(2.0);
    EXPECT_EQ(count("intro-kolirama.mp3"), 1u);
    EXPECT_EQ(musicPlayed().size(), 1u);
}

TEST_F(MainMenuTest, TheBackKeyEndsTheGame) {
    open();
    director().backKey();
    step();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MainMenuTest, CaptionsOnlyInOtherLanguagesSizedForTheScriptAndShrunkToFit) {
    open();
    EXPECT_TRUE(findAll(menu(), "Label").empty());  // English texts are part of the pictures

    struct Case {
        const char* code;
        float size;
    };
    for (const Case c : {Case{"ar", 32}, Case{"ru", 24}}) {
        SCOPED_TRACE(c.code);
        setLanguage(c.code);
        director().replaceScene(MainMenu::scene());
        step();
        const auto labels = findAll(menu(), "Label");
        ASSERT_EQ(labels.size(), 5u);  // play, two on the parents button, rate, more games
        // The play caption is as large as the word on the English button, in every script.
        int large = 0;
        for (Node* n : labels) {
            const float size = static_cast<Label*>(n)->fontSize();
            if (size == 46) {
                ++large;
            } else {
                EXPECT_EQ(size, c.size);
            }
        }
        EXPECT_EQ(large, 1);
    }
    // The Russian rating caption is far too long: it is shrunk to the button's 224 units.
    for (Node* n : findAll(menu(), "Label")) {
        auto* label = static_cast<Label*>(n);
        if (label->contentSize().width == 0) GTEST_SKIP() << "no system font for labels";
        if (label->string().size() > 40) {
            EXPECT_LE(label->contentSize().width * label->scale(), 224.0f);
            EXPECT_LT(label->scale(), 1.0f);
        }
    }
}
