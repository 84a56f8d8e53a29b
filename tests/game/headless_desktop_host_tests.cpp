// The desktop host's language: locales and --lang values mapped to the game's twelve codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "game/util/utilities.h"
#include "host/desktop/desktop_host.h"

namespace {

// Checks the desktop host: which game language a locale gives, how links are handed to the system,
// and the warning drawn over a scene. The language tests call the mapping functions directly or
// build a DesktopHost, which takes its language from a given option or, without one, from the
// locale variables. The link tests watch the host's log lines and child processes. The warning
// tests start the director, give it a host before running a scene, count time in calls of step(),
// and reset the director at the end. Environment, log sinks and director are shared by the whole
// process, so what one test leaves there reaches the next.
TEST(DesktopHostLanguage, LocalesMapToTheTwelveCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // For "zh" the script or the region decides: Hant, TW, HK and MO give "tc", everything else
    // "sc". For the other languages the region has no say, so "pt_PT" gives "bp" just as "pt_BR"
    // does. Letter case, the encoding after the dot and the "@" part are ignored, and a language
    // the game lacks falls back to "en". "tw" alone is read as a language and not as a region,
    // hence "en".
    const Case cases[] = {{"en_US.UTF-8", "en"},
                          {"en", "en"},
                          {"ja_JP.UTF-8", "jp"},
                          {"de_AT.UTF-8", "ge"},
                          {"de", "ge"},
                          {"zh_TW.UTF-8", "tc"},
                          {"zh_HK", "tc"},
                          {"zh_MO.UTF-8", "tc"},
                          {"zh-Hant", "tc"},
                          {"zh_Hant_TW", "tc"},
                          {"zh_CN.UTF-8", "sc"},
                          {"zh_SG", "sc"},
                          {"zh", "sc"},
                          {"zh-Hans", "sc"},
                          {"es_MX.UTF-8", "sp"},
                          {"pt_BR.UTF-8", "bp"},
                          {"pt_PT", "bp"},
                          {"fr_CA.UTF-8", "fr"},
                          {"ko_KR.UTF-8", "ko"},
                          {"ru_RU.KOI8-R", "ru"},
                          {"fa_IR", "fa"},
                          {"ar_EG.UTF-8", "ar"},
                          {"it_IT.UTF-8", "en"},
                          {"C", "en"},
                          {"POSIX", "en"},
                          {"C.UTF-8", "en"},
                          {"", "en"},
                          {"sr_RS@latin", "en"},
                          {"DE_de", "ge"},
                          {"tw", "en"},
                          {"ko_KR.UTF-8@euro", "ko"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(desktop::gameLanguageForLocale(c.locale), c.code);
    }
}

TEST(DesktopHostLanguage, OfAListOfLocalesTheFirstTheGameSpeaksWins) {
    struct Case {
        std::vector<std::string> locales;
        const char* code;
    };
    // With {"it", "nl", "zh-TW"} the first two are passed over and the third gives "tc". {"en-GB",
    // "ja"} must give "en": English counts as a language found, not only as the fallback when the
    // list runs out.
    const Case cases[] = {{{"nl-NL", "ko-KR", "en-US"}, "ko"},
                          {{"fr-CA", "de-DE"}, "fr"},
                          {{"it", "nl", "zh-TW"}, "tc"},
                          {{"en-GB", "ja"}, "en"},
                          {{"it", "nl"}, "en"},
                          {{"", "C"}, "en"},
                          {{}, "en"}};
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the empty list gets a label of its own.
        SCOPED_TRACE(c.locales.empty() ? "none" : c.locales.front());
        EXPECT_EQ(desktop::gameLanguageForLocales(c.locales), c.code);
    }
    // Here an unknown language stays distinguishable from English, where gameLanguageForLocale
    // would answer "en" for both.
    EXPECT_EQ(desktop::spokenLanguageForLocale("it_IT"), std::nullopt);
}

// The option takes both spellings of a language: "ge" is kept as a game code, and "de" reaches the
// same "ge" as a locale. An unknown value such as "xx" ends in English and not in an error.
TEST(DesktopHostLanguage, LangOptionTakesGameCodesOrLocales) {
    EXPECT_EQ(desktop::gameLanguageForOption("ge"), "ge");
    EXPECT_EQ(desktop::gameLanguageForOption("jp"), "jp");
    EXPECT_EQ(desktop::gameLanguageForOption("tc"), "tc");
    EXPECT_EQ(desktop::gameLanguageForOption("de"), "ge");
    EXPECT_EQ(desktop::gameLanguageForOption("zh_TW"), "tc");
    EXPECT_EQ(desktop::gameLanguageForOption("xx"), "en");
    EXPECT_EQ(desktop::DesktopHost(std::string("sp")).language(), "sp");
}

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnvironment : public ::testing::Test {
  protected:
    // TearDown pairs these names with saved_ by index, so the order here is also the order of the
    // saved values.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = getenv(name);
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not survive a change to the environment. nullopt keeps a variable that was not set
            // apart from one set to an empty string.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                // The final 1 makes setenv overwrite; with 0 a value set by the test would stay in
                // place.
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

// The variables are added from the weakest to the strongest and none is removed, so each new
// answer shows that the latest variable beats those set before it.
TEST_F(LocaleEnvironment, FirstSetVariableWinsInTheUsualOrder) {
    EXPECT_EQ(desktop::localeFromEnvironment(), std::nullopt);
    // With no option and no locale the host reports no language at all, which is not the same as
    // answering "en".
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), std::nullopt);

    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), "ko");
    setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), "ru");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), "jp");
    // LANGUAGE may hold a list separated by colons; its first entry, pt_BR, gives "bp".
    setenv("LANGUAGE", "pt_BR:en", 1);
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), "bp");
    setenv("LANGUAGE", "", 1);  // empty counts as not set
    EXPECT_EQ(desktop::DesktopHost(std::nullopt).language(), "jp");

    // --lang beats the environment.
    EXPECT_EQ(desktop::DesktopHost(std::string("fa")).language(), "fa");
}

TEST(DesktopHostLinks, ALinkThatWouldReadAsAnOptionIsRefused) {
    std::vector<std::string> lines;
    // Both sinks write to the same vector, so the count below holds whichever of them a refusal
    // goes to.
    engine::setLogSinks({[&](const std::string& l) { lines.push_back(l); },
                         [&](const std::string& l) { lines.push_back(l); }});
    desktop::DesktopHost host(std::string("en"));
    host.openURL("--help");
    host.openURL("");
    // The sinks above refer to the local vector, so they must be replaced before the test returns.
    engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    EXPECT_FALSE(host.hasChildren()) << "nothing was started";
    EXPECT_EQ(lines.size(), 2u);
}

TEST(DesktopHostLinks, TheOpenerComesFromTheSystemNotFromThePath) {
    // A program called xdg-open early on the PATH would run instead of the system's.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "kolirama-path";
    fs::create_directories(dir);
    const fs::path marker = dir / "ran";
    fs::remove(marker);
    {
        std::ofstream fake(dir / "xdg-open");
        fake << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    }
    // Without the execute bit the fake could not run at all, and the test would pass without
    // proving anything.
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The fake's folder becomes the whole PATH, so a lookup by name could find no other xdg-open.
    setenv("PATH", dir.c_str(), 1);
    desktop::DesktopHost host(std::string("en"));
    host.openURL("https://kolirama.invalid/");
    setenv("PATH", path.c_str(), 1);
    // Waits at most 1000 times 10 ms, about ten seconds, for the child to finish. Looking for the
    // marker earlier could miss a fake that was still starting.
    for (int i = 0; i < 1000 && host.hasChildren(); ++i) {
        host.reapChildren();
        usleep(10000);
    }
    EXPECT_FALSE(fs::exists(marker)) << "the opener on the PATH ran";
    fs::remove_all(dir);
}

// The labels of the warning over the running scene, wherever they hang (its words in the language
// of the text table, which these tests do not read, are checked by the settings' tests).
int warningLabels(const engine::Node& node) {
    const std::string words = Utilities::localizedString("settings_keep_one_on");
    int n = 0;
    for (const engine::Node* child : node.children()) {
        // The cast gives null for nodes that are not labels, and the && keeps string() from being
        // called on them.
        if (auto* label = dynamic_cast<const engine::Label*>(child); label && label->string() == words) ++n;
        n += warningLabels(*child);
    }
    return n;
}

TEST(DesktopHostWarning, ShowsOverTheSceneForTwoSecondsOneAtATime) {
    engine::Director::start();
    engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    engine::Director& director = engine::director();
    director.setHost(std::make_unique<desktop::DesktopHost>(std::string("en")));
    director.runWithScene(engine::Scene::create());
    director.step();
    const engine::Scene& scene = *director.runningScene();

    director.host().warnSettings();
    director.step();
    EXPECT_GT(warningLabels(scene), 0);
    // One warning may hold several labels with the same words, so later counts are compared with
    // this number and not with 1.
    const int shown = warningLabels(scene);
    // Sixty steps are one second, so the second warning comes while the first is still up. If both
    // stayed, the count would be twice `shown`.
    for (int i = 0; i < 60; ++i) director.step();
    director.host().warnSettings();  // a second tap replaces the first warning and starts again
    director.step();
    EXPECT_EQ(warningLabels(scene), shown);
    // With the step after the second warning this makes 118 steps, just under the 120 of two
    // seconds; the 3 below bring it to 121. Timed from the first warning, it would be long gone by
    // now.
    for (int i = 0; i < 117; ++i) director.step();
    EXPECT_EQ(warningLabels(scene), shown) << "still up just before two seconds";
    for (int i = 0; i < 3; ++i) director.step();
    EXPECT_EQ(warningLabels(scene), 0);
    engine::Director::reset();
}

TEST(DesktopHostWarning, StandsOnADarkBandWiderAndTallerThanItsWords) {
    engine::Director::start();
    engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
    engine::setAssetRoot(KOLIRAMA_ASSETS_DIR);
    engine::NullRenderer renderer;
    engine::Textures::reset();
    engine::Textures::get().setRenderer(&renderer);
    engine::Director& director = engine::director();
    director.setHost(std::make_unique<desktop::DesktopHost>(std::string("en")));
    director.runWithScene(engine::Scene::create());
    director.step();
    director.host().warnSettings();
    director.step();
    // The warning is the scene's last child. Inside it the band comes first and the words last, so
    // the words are drawn over the band.
    const engine::Node* box = director.runningScene()->children().back();
    ASSERT_GE(box->children().size(), 3u);
    const auto* band = dynamic_cast<const engine::Sprite*>(box->children().front());
    const auto* words = dynamic_cast<const engine::Label*>(box->children().back());
    ASSERT_TRUE(band && words);
    // Without a font the label has no width, and the comparisons below would hold for almost any
    // band.
    if (words->contentSize().width == 0) GTEST_SKIP() << "no font for labels";
    EXPECT_EQ(band->imageName(), "fill.png");
    // The band is a picture stretched by its scale, so its size on screen is the content size
    // times the scale.
    EXPECT_GT(band->contentSize().width * band->scaleX(), words->contentSize().width);
    EXPECT_GT(band->contentSize().height * band->scaleY(), words->contentSize().height);
    // Dark under light yellow words.
    EXPECT_LT(band->color().r + band->color().g + band->color().b, 200);
    EXPECT_GT(band->opacity(), 200);
    engine::Director::reset();
}

}  // namespace
