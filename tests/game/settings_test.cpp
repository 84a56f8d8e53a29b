// The parent settings: the board of activity switches and what the rotation makes of it, the last
// activity that stays on, the music switch on the playing theme, the links and the way out.
#include "game/menus/settings.h"

#include <algorithm>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/gfx/label.h"
#include "engine/platform/store.h"
#include "fixture.h"
#include "game/activities/activity_table.h"
#include "game/app/links.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/question.h"
#include "game/menus/language.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_rate.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/options.h"

using namespace engine;

namespace {

class SettingsTest : public GameTest {
  protected:
    Settings* settings() const { return layer<Settings>(); }
    void open() {
        // Every write and flush of the store, in order: "key" or "flush".
        store().setObserver([this](const std::string& key, const Store::Value&) { writes_.push_back(key); },
                            [this] { writes_.push_back("flush"); });
        run(Settings::scene());
        ASSERT_NE(settings(), nullptr);
        log_.clear();
        writes_.clear();
    }
    void switchOnly(std::initializer_list<int> on) {
        for (int n = 1; n <= kActivities; ++n) store().setBool(keys::options(n), false);
        for (int n : on) store().setBool(keys::options(n), true);
    }
    std::vector<std::string> writes_;
};

// Where the board puts each icon in the design space (the window is 1024 x 640 here), and whether
// its off cover shows with the first-start switches.
struct IconCase {
    int n;
    Vec2 at;
    // True means the cover is there but fully transparent, false that it shows at full opacity.
    bool on;
};

// The columns stand 156.78 apart, from 134.67 to 761.79. The top row holds three icons, beginning
// at the third column (134.67 + 2 * 156.78 = 448.23), and the three rows below hold five each: 3 +
// 15 = 18. Eight activities begin switched on.
const IconCase kIcons[] = {
    {1, {448.23f, 548.73f}, true},  {2, {605.01f, 548.73f}, false}, {3, {761.79f, 548.73f}, false},
    {4, {134.67f, 393.96f}, true},  {5, {291.45f, 393.96f}, false}, {6, {448.23f, 393.96f}, false},
    {7, {605.01f, 393.96f}, true},  {8, {761.79f, 393.96f}, false}, {9, {134.67f, 241.2f}, true},
    {10, {291.45f, 241.2f}, true},  {11, {448.23f, 241.2f}, false}, {12, {605.01f, 241.2f}, false},
    {13, {761.79f, 241.2f}, true},  {14, {134.67f, 88.44f}, false}, {15, {291.45f, 88.44f}, true},
    {16, {448.23f, 88.44f}, false}, {17, {605.01f, 88.44f}, false}, {18, {761.79f, 88.44f}, true},
};

}  // namespace

TEST_F(SettingsTest, EighteenIconsStandOnTheBoardUnderTheirCovers) {
    open();
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(settings()->icon(c.n)->position().x, c.at.x, 1e-3f);
        EXPECT_NEAR(settings()->icon(c.n)->position().y, c.at.y, 1e-3f);
        EXPECT_EQ(settings()->icon(c.n)->normalImage()->frameName(), "act" + std::to_string(c.n) + ".png");
        Sprite* cover = settings()->cover(c.n);
        EXPECT_EQ(cover->frameName(), "act_off.png");
        EXPECT_EQ(cover->position(), settings()->icon(c.n)->position());
        // The cover has to be drawn above the icon whose place it shares, or an activity that is
        // off would look like one that is on.
        EXPECT_EQ(cover->zOrder(), 255);
        EXPECT_EQ(cover->opacity(), c.on ? 0 : 255);
        EXPECT_EQ(settings()->stateLabel(c.n)->string(), "");  // English: the icons carry no word
    }
}

TEST_F(SettingsTest, EverySwitchIsStoredAtOnceAndTheRotationFollows) {
    open();
    ASSERT_TRUE(activities::has(1) && activities::has(2));
    tap(*settings()->icon(1));
    EXPECT_FALSE(store().getBool(keys::options(1)));
    EXPECT_EQ(writes_, (std::vector<std::string>{"options_1", "flush"}));
    EXPECT_EQ(settings()->cover(1)->opacity(), 255);
    EXPECT_FALSE(GameLayer::canPlay(1));

    tap(*settings()->icon(2));
    EXPECT_TRUE(store().getBool(keys::options(2)));
    EXPECT_EQ(settings()->cover(2)->opacity(), 0);
    EXPECT_TRUE(GameLayer::canPlay(2));
    EXPECT_EQ(count("button.wav"), 2u);

    // With every other activity off, 2 is the only one on: the next question is one of it.
    for (int n = 3; n <= kActivities; ++n) {
        if (store().getBool(keys::options(n))) tap(*settings()->icon(n));
    }
    director().replaceScene(screens::questionScreen());
    step();
    EXPECT_EQ(store().getInt(keys::lastQuestionNumber), 2);
}

TEST_F(SettingsTest, TheLastActivityOnStaysOnWithTheHostsWarning) {
    // Two activities are on, so the first tap is allowed and makes 11 the last one.
    switchOnly({5, 11});
    open();
    tap(*settings()->icon(5));
    EXPECT_FALSE(store().getBool(keys::options(5)));
    EXPECT_EQ(warnings_, 0);

    // Drops the write of the allowed tap, so the empty list below speaks for the refused tap
    // alone.
    writes_.clear();
    tap(*settings()->icon(11));
    EXPECT_EQ(warnings_, 1);
    EXPECT_TRUE(store().getBool(keys::options(11)));
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(settings()->cover(11)->opacity(), 0);
    EXPECT_EQ(count("button.wav"), 2u);  // a refused tap clicks too

    tap(*settings()->icon(5));  // an activity that is off can always come back
    EXPECT_TRUE(store().getBool(keys::options(5)));
    EXPECT_EQ(warnings_, 1);
}

TEST_F(SettingsTest, TheMusicSwitchActsOnThePlayingThemeAtOnce) {
    // The theme must be playing before the scene opens, because with nothing playing the switch
    // starts music instead of changing the volume. open() empties the log, so this start does not
    // count in musicPlayed() below.
    director().audio().playMusic("kolirama.mp3", true);
    open();
    EXPECT_EQ(settings()->musicButton()->normalImage()->frameName(), "bt_Music.png");
    tap(*settings()->musicButton());
    EXPECT_FALSE(store().getBool(keys::optionsSound));
    // Switching off turns the volume to 0 and leaves the theme running, which is why switching on
    // again needs no new start.
    EXPECT_EQ(director().audio().musicVolume(), 0);
    EXPECT_EQ(settings()->musicButton()->normalImage()->frameName(), "bt_Music_Off.png");
    EXPECT_EQ(writes_, (std::vector<std::string>{"options_sound", "flush"}));
    tap(*settings()->musicButton());
    EXPECT_TRUE(store().getBool(keys::optionsSound));
    EXPECT_EQ(director().audio().musicVolume(), 1);
    EXPECT_TRUE(musicPlayed().empty());  // the theme goes on; nothing starts again
}

TEST_F(SettingsTest, MusicStartsWhenNothingPlays) {
    // Entering with the music off must start nothing; the first start then comes from the tap, and
    // that one does not loop.
    store().setBool(keys::optionsSound, false);
    open();
    EXPECT_EQ(director().audio().musicVolume(), 0);
    EXPECT_EQ(settings()->musicButton()->normalImage()->frameName(), "bt_Music_Off.png");
    EXPECT_TRUE(musicPlayed().empty());
    tap(*settings()->musicButton());
    ASSERT_EQ(musicPlayed().size(), 1u);
    EXPECT_NE(musicPlayed()[0].fields.find("\"loop\":false"), std::string::npos);

    // Silence is needed again, so that entering the scene is what starts the music this time.
    director().audio().stopMusic();
    director().replaceScene(Settings::scene());  // entering with music on starts the looping theme
    step();
    // The log was not cleared in between, so the tap's start is still entry 0 and the one from
    // entering is entry 1. The ASSERT guards the index below.
    ASSERT_EQ(musicPlayed().size(), 2u);
    EXPECT_NE(musicPlayed()[1].fields.find("\"loop\":true"), std::string::npos);
}

TEST_F(SettingsTest, TheSideButtonsOpenTheirLinks) {
    open();
    const struct {
        const char* link;
        // Whether the button plays the click sound; the social page button opens its link without
        // one.
        bool clicks;
    } buttons[] = {{links::socialPageLink, false},
                   {links::supportMailLink, true},
                   {links::moreGamesLink, true},
                   {links::storeDetailsLink, true}};
    // The side column under the flag and the music switch, 99 units apart.
    const Vec2 flag = settings()->flagButton()->position();
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].link);
        log_.clear();
        opened_.clear();
        // The flag is place 0 and the music switch place 1, so the links begin at place 2: the
        // first lies 2 * 99 = 198 units below the flag, the last 5 * 99 = 495.
        tap(Vec2{flag.x, flag.y - 99 * static_cast<float>(i + 2)});
        EXPECT_EQ(opened_, std::vector<std::string>{buttons[i].link});
        EXPECT_EQ(count("button.wav"), buttons[i].clicks ? 1u : 0u);
        EXPECT_NE(settings(), nullptr);
    }
    // rfind with position 0 can match only at the very start, so a result of 0 means that the link
    // begins with this text.
    EXPECT_EQ(std::string(links::supportMailLink).rfind("mailto:", 0), 0u);
    EXPECT_NE(std::string(links::supportMailLink).find(".example?subject=Kolirama%20Google%20Play%207.12"),
              std::string::npos);
    EXPECT_EQ(std::string(links::socialPageLink).rfind("https://", 0), 0u);
}

TEST_F(SettingsTest, LeavingAsksForAReviewUntilOneWasGiven) {
    struct Case {
        bool reviewDone;
        bool backKey;
        const char* next;
    };
    // Both ways out are tried with and without a review given: the stored flag alone decides the
    // next scene, and the way out makes no difference.
    for (const Case c : {Case{false, false, "MenuRate"}, Case{false, true, "MenuRate"},
                         Case{true, false, "MainMenu"}, Case{true, true, "MainMenu"}}) {
        SCOPED_TRACE(std::string(c.next) + (c.backKey ? " by the back key" : " by the back button"));
        store().setBool(keys::reviewDone, c.reviewDone);
        director().replaceScene(Settings::scene());
        step();
        // Each round must hear only its own leaving, so that the first effect below is the click
        // of this way out.
        log_.clear();
        if (c.backKey) {
            director().backKey();
            step();
        } else {
            tap(Vec2{43, 597});
        }
        step();
        EXPECT_EQ(effects().front(), "button.wav");
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(mainLayer(), nullptr);
        EXPECT_EQ(mainLayer()->typeName(), c.next);
    }
}

TEST_F(SettingsTest, TheFlagLeadsToTheLanguageChoiceAndBack) {
    setLanguage("ar");
    open();
    EXPECT_EQ(settings()->flagButton()->normalImage()->imageName(), "bt_flag12.png");
    tap(*settings()->flagButton());
    step();
    ASSERT_NE(layer<Language>(), nullptr);
    // The language scene has its back button at the same point as the settings.
    tap(Vec2{43, 597});
    step();
    EXPECT_NE(settings(), nullptr);
}

TEST_F(SettingsTest, OtherLanguagesWriteOnOrOffOnEveryIconAndShrinkIt) {
    setLanguage("ru");
    switchOnly({3});
    open();
    step();
    EXPECT_EQ(settings()->icon(3)->normalImage()->imageName(), "l_act3.png");
    for (int n = 1; n <= kActivities; ++n) {
        SCOPED_TRACE(n);
        Label* label = settings()->stateLabel(n);
        EXPECT_EQ(label->string(), Utilities::localizedString(n == 3 ? "on" : "off"));
        EXPECT_LE(label->contentSize().width * label->scale(), settings()->icon(n)->contentSize().width - 14);
    }
    EXPECT_NE(find(settings(), "Label"), nullptr);
}

TEST_F(SettingsTest, TheSmallSwitchesBesideTheMusicFlipTheNudgeAndTheSymbols) {
    // The nudge is set on while the symbols keep their default, off, so the two covers begin in
    // opposite states and the taps test one switch each way.
    store().setBool(keys::nudge, true);
    open();
    const Vec2 music = settings()->musicButton()->position();
    EXPECT_GT(settings()->nudgeButton()->position().x, music.x);
    // The y axis points up, so the larger y puts the nudge switch above the symbols switch.
    EXPECT_GT(settings()->nudgeButton()->position().y, settings()->symbolsButton()->position().y);
    EXPECT_EQ(settings()->nudgeCover()->position(), settings()->nudgeButton()->position());
    EXPECT_EQ(settings()->nudgeCover()->opacity(), 0);
    EXPECT_EQ(settings()->symbolsCover()->opacity(), 255);

    tap(*settings()->nudgeButton());
    tap(*settings()->symbolsButton());
    EXPECT_FALSE(store().getBool(keys::nudge));
    EXPECT_TRUE(store().getBool(keys::crayonSymbols));
    EXPECT_EQ(writes_, (std::vector<std::string>{"nudge", "flush", "crayon_symbols", "flush"}));
    EXPECT_EQ(settings()->nudgeCover()->opacity(), 255);
    EXPECT_EQ(settings()->symbolsCover()->opacity(), 0);
    EXPECT_EQ(count("button.wav"), 2u);
}

// The small switches with the real pictures: beside the music switch they overlap no button of
// the scene and stay on the background, in English and in the other languages' art.
TEST(SettingsLayout, TheSmallSwitchesCoverNoOtherButton) {
    struct Box {
        std::string image;
        float left, bottom, right, top;
    };
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        // The script holds the main menu's settings button for 1.2 before letting go, then dumps
        // the node tree of the scene that opened.
        const headlesstest::HeadlessRun run = headlesstest::headless(
            {"--lang", lang}, "wait 6\ndown 579 120\nwait 1.2\nup 579 120\nwait 1\ndump\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto dump = std::find_if(run.trace.begin(), run.trace.end(), [](const std::string& line) {
            return line.find(R"("ev":"tree")") != line.npos;
        });
        ASSERT_NE(dump, run.trace.end());
        const headlesstest::Json tree = headlesstest::parseJson(*dump);
        ASSERT_NE(tree, nullptr);
        // Every button in the inner layer's design units, named by its picture.
        std::vector<Box> buttons;
        // A std::function rather than a plain auto lambda, because the body calls itself by name
        // to walk down the tree.
        std::function<void(const cJSON*)> collect = [&](const cJSON* node) {
            if (headlesstest::textOf(node, "type") == "ScaleButton") {
                const auto number = [node](const char* key) {
                    return static_cast<float>(cJSON_GetObjectItemCaseSensitive(node, key)->valuedouble);
                };
                const cJSON* picture = cJSON_GetObjectItemCaseSensitive(node, "children")->child;
                // A picture is named under "image" or "frame". The comparison with the two small
                // switches below relies on the unused one being empty, so that the joined text is
                // the bare file name.
                const std::string image =
                    headlesstest::textOf(picture, "image") + headlesstest::textOf(picture, "frame");
                // Half the scaled size, since x and y give the button's middle: a width of 80 at
                // scale 0.5 reaches 20 to each side.
                const float w = number("w") * number("sx") / 2, h = number("h") * number("sy") / 2;
                buttons.push_back(
                    {image, number("x") - w, number("y") - h, number("x") + w, number("y") + h});
            }
            const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
            // A node without children gives a null list, which ends the recursion.
            for (const cJSON* child = children ? children->child : nullptr; child; child = child->next)
                collect(child);
        };
        collect(cJSON_GetObjectItemCaseSensitive(tree.get(), "root"));
        int found = 0;
        for (const Box& small : buttons) {
            if (small.image != "bt_nudge.png" && small.image != "bt_symbols.png") continue;
            ++found;
            EXPECT_GE(small.left, 0);
            EXPECT_LE(small.right, 1024);
            for (const Box& other : buttons) {
                // Two boxes are apart if one lies wholly to the side of, above or below the other.
                // Edges that just touch count as apart.
                const bool apart = other.right <= small.left || small.right <= other.left ||
                                   other.top <= small.bottom || small.top <= other.bottom;
                // A box overlaps itself, so it has to be skipped. Comparing addresses rather than
                // names still checks two buttons that share a picture.
                if (&other == &small) continue;
                EXPECT_TRUE(apart) << small.image << " on " << other.image;
            }
        }
        // Without this count the test would pass with no small switch on the screen at all.
        EXPECT_EQ(found, 2);
    }
}

// A new parent holds the settings button, leaves one activity on, picks French through the flag,
// leaves by the review prompt's later button and quits; the next launch, on an English device,
// still has both.
TEST(ParentsSetUp, ActivitiesAndLanguageOutliveALaunch) {
    const std::string store = headlesstest::makeTempDir();
    // In design units of a 1280 x 720 window: the settings button, the icons of the activities on
    // at the first start but the first, the first (refused), the flag, French, the back buttons and
    // "later".
    const std::string setUp =
        "wait 6\ndown 573.2 120\nwait 1.2\nup 573.2 120\nwait 1\n"
        "tap 134.67 393.96\ntap 605.01 393.96\ntap 134.67 241.2\ntap 291.45 241.2\n"
        "tap 761.79 241.2\ntap 291.45 88.44\ntap 761.79 88.44\nwait 0.5\ntap 448.23 548.73\nwait 0.5\n"
        "tap 922.59 572.85\nwait 0.5\ntap 830 525\nwait 0.5\n"
        "tap -13.9 597\nwait 0.5\ntap -13.9 597\nwait 0.5\ntap 512 220\nwait 1\nquit\n";
    const headlesstest::HeadlessRun first = headlesstest::headless({"--store", store, "--lang", "en"}, setUp);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.count(R"("ev":"warn")"), 1);
    EXPECT_TRUE(first.has(R"("ev":"scene","name":"MenuRate")"));

    const headlesstest::HeadlessRun next =
        headlesstest::headless({"--store", store, "--lang", "en"}, "wait 6\ndump\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    EXPECT_TRUE(next.has("l_bt_Play.png"));  // the main menu in another language than English
    engine::Store kept(desktop::storeFile(store));
    EXPECT_EQ(kept.getString(keys::lastLanguage), "fr");
    EXPECT_TRUE(kept.getBool(keys::forcedLanguage));
    for (int n = 1; n <= kActivities; ++n) EXPECT_EQ(kept.getBool(keys::options(n)), n == 1) << n;
}

// A headless run draws the settings' warning as the window does, so its screenshots show it, and
// in the game's language.
TEST(ParentsSetUp, RefusingTheLastActivityShowsTheWarningInAHeadlessRunToo) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Keep at least one activity on."},
        {"ru", "Оставьте включённым хотя бы одно занятие."},
    };
    for (const auto& [lang, warning] : cases) {
        SCOPED_TRACE(lang);
        // Only the letters on: the settings button held, then the letters' icon, refused.
        const headlesstest::HeadlessRun run =
            headlesstest::headless({"--store", headlesstest::makeTempDir(), "--lang", lang, "--set",
                                    "setup_7=true", "--set", "options_1=true"},
                                   "wait 6\ndown 573.2 120\nwait 1.2\nup 573.2 120\nwait 1\ntap 448.23 "
                                   "548.73\nwait 0.5\ndump\nwait 2\n"
                                   "dump\nquit\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.count(R"("ev":"warn")"), 1);
        EXPECT_EQ(run.count(std::string(R"("text":")") + warning + "\""),
                  1);  // in the first dump, gone by the second
    }
}
