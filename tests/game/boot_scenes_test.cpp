// The logo scenes between the start and the main menu: their order, their timing and where the
// logo lands.
#include "engine/gfx/sprite.h"
#include "fixture.h"
#include "game/app/intro.h"
#include "game/app/pre_intro.h"
#include "game/menus/main_menu.h"

using namespace engine;

namespace {

class BootTest : public GameTest {
  protected:
    // Looks through the main layer's direct children and gives the first sprite showing that
    // image, or null, which the cast also gives for children that are not sprites.
    Sprite* picture(const std::string& image) const {
        for (Node* n : mainLayer()->children()) {
            auto* s = dynamic_cast<Sprite*>(n);
            if (s && s->imageName() == image) return s;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(BootTest, PreIntroThenIntroThenTheMainMenu) {
    run(PreIntro::scene());
    EXPECT_NE(layer<PreIntro>(), nullptr);
    // The sound is only preloaded here; it is heard as an effect once the Intro is on.
    ASSERT_EQ(heard("preload").size(), 1u);
    EXPECT_EQ(heard("preload")[0].name(), "qmtag.mp3");
    wait(0.05);
    step();
    ASSERT_NE(layer<Intro>(), nullptr);
    const double introAt = whenHeard("qmtag.mp3");
    EXPECT_EQ(effects(), std::vector<std::string>{"qmtag.mp3"});
    while (layer<Intro>() && now() - introAt < 6) step();
    EXPECT_NE(layer<MainMenu>(), nullptr);
    // Scenes change on whole frames, hence the three frames of slack; 1e-6 takes up rounding.
    EXPECT_NEAR(now() - introAt, 5.0, 3 * kFrameSeconds + 1e-6);
}

// A web page fetches the menu's files and the voices while the logo plays: asked for as the game
// starts, and the logo stays until they came, or until they cannot come.
TEST_F(BootTest, TheIntroWaitsForFilesStillComing) {
    struct Case {
        const char* name;
        const char* late;  // "game" or a language code
        Host::Files then;  // what they are once they stop coming
    };
    for (const Case& c : {Case{"the menu's files came", "game", Host::Files::here},
                          Case{"the voices came", "fr", Host::Files::here},
                          Case{"the voices cannot come", "fr", Host::Files::missing}}) {
        SCOPED_TRACE(c.name);
        // The case before ended on the main menu. An empty scene replaces it, and the step lets
        // that happen before the files and the list of questions are set anew.
        director().replaceScene(std::make_unique<Scene>());
        step();
        setLanguage("fr");
        // A name not in the map counts as here, so just one of the two sets is late.
        files_ = {{c.late, Host::Files::coming}};
        asked_.clear();
        run(PreIntro::scene());
        EXPECT_EQ(asked_, (std::vector<std::string>{"game", "fr"}));
        wait(0.05);
        step();
        ASSERT_NE(layer<Intro>(), nullptr);
        // An intro with its files at hand ends after 5 s, so one still standing after 7 s is
        // waiting for the late files.
        const double introAt = now();
        while (now() - introAt < 7) step();
        EXPECT_NE(layer<Intro>(), nullptr);
        files_[c.late] = c.then;
        wait(0.1);
        step();
        step();
        EXPECT_NE(layer<MainMenu>(), nullptr);
    }
}

TEST_F(BootTest, TheIntroTimeline) {
    director().setWindowSize({1024, 768});
    auto scene = Intro::scene();
    // Read before run(), whose step already moves the timeline on.
    EXPECT_EQ(find(scene.get(), "Sprite")->scale(), 4.0f);
    run(std::move(scene));
    Sprite* logo = picture("qm_logo.png");
    Sprite* flash = picture("qm_logo_1.png");
    Sprite* preschool = picture("qm_logo_preschool.png");
    Sprite* notice = picture("copyright.png");
    ASSERT_TRUE(logo && flash && preschool && notice);
    wait(1.7);
    EXPECT_EQ(logo->position(), (Vec2{512, 454}));
    EXPECT_EQ(logo->scale(), 1.0f);
    EXPECT_EQ(preschool->position(), (Vec2{512, 254}));
    wait(1.9);  // 3.6 s
    // The notice is still rising here: it has left -200 and comes to rest at 100.
    EXPECT_EQ(notice->position().x, 512);
    EXPECT_GT(notice->position().y, -200);
    step(2);
    EXPECT_TRUE(flash->isVisible());
    wait(0.4);
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(notice->position(), (Vec2{512, 100}));
}

TEST_F(BootTest, TheLogoLandsInTheMiddleOfAWideWindow) {
    director().setWindowSize({1280, 720});
    run(Intro::scene());
    wait(1.7);
    const Vec2 p = picture("qm_logo.png")->position();
    // The layer is scaled by 720 / 640 = 1.125, so the window is 1137.8 x 640 in its units. Half
    // the width is 568.9, and 320 + 70 = 390 keeps the logo as far above the middle as in the
    // timeline test.
    EXPECT_NEAR(p.x, 568.9f, 0.1f);
    EXPECT_NEAR(p.y, 390, 0.1f);
    EXPECT_NEAR(mainLayer()->scale(), 1.125f, 1e-5f);
    EXPECT_EQ(mainLayer()->position(), (Vec2{0, 0}));
}
