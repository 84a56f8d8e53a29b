// Utilities' language side: which language the game speaks, the text table and its fallbacks,
// localised sound names and the text helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/util/english_texts.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

namespace {

// Plays the device for these tests: it answers the language question with a fixed value, and an
// empty optional stands for a device that names no language.
class LanguageHost : public engine::NoHost {
  public:
    explicit LanguageHost(std::optional<std::string> lang) : lang_(std::move(lang)) {}
    std::optional<std::string> language() override { return lang_; }

  private:
    std::optional<std::string> lang_;
};

class UtilitiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::start();
        engine::director().setStore(std::make_unique<engine::Store>(engine::Store::inMemory()));
        // Both sinks feed the same list, so logged() finds a message whichever of them it was sent
        // to.
        engine::setLogSinks({[this](const std::string& line) { lines.push_back(line); },
                             [this](const std::string& line) { lines.push_back(line); }});
        useTable("table");
    }
    void TearDown() override {
        // The sinks set in SetUp point at this fixture, so they are replaced before the reset and
        // before the fixture is destroyed.
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        engine::Director::reset();
    }

    void useTable(const std::string& folder) {
        // Sets only the folder. The table is read during start(), so a test that wants another
        // table calls this first.
        engine::setAssetRoot(KOLIRAMA_TEST_DATA "/utilities/" + folder);
    }

    void start(std::optional<std::string> deviceLanguage) {
        // The host must be in place before initUtilities(), which takes the device language from
        // it. A new host on each call lets one test start several times.
        engine::director().setHost(std::make_unique<LanguageHost>(std::move(deviceLanguage)));
        Utilities::initUtilities();
    }

    engine::Store& store() { return engine::director().store(); }

    bool logged(const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
};

TEST_F(UtilitiesTest, TheDeviceLanguageChoosesTextsAndSoundNames) {
    const struct {
        const char* device;
        bool english;
        const char* sound;  // what "correct_1.mp3" is played as
        const char* key;
        const char* text;
    } cases[] = {{"en", true, "correct_1.mp3", "games", "Play"},
                 {"fr", false, "fr_correct_1.mp3", "paint_letter_x", "Colorie la lettre XXXX."}};
    // Both rounds share one store, so the French round also shows that a start overwrites the true
    // the English round left in keys::english.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        start(c.device);
        EXPECT_EQ(Utilities::languageString(), c.device);
        EXPECT_TRUE(store().has(keys::english));
        EXPECT_EQ(store().getBool(keys::english), c.english);
        EXPECT_EQ(Utilities::localizedSound("correct_1.mp3"), c.sound);
        EXPECT_EQ(Utilities::localizedString(c.key), c.text);
    }
}

TEST_F(UtilitiesTest, HandChosenLanguageWinsOverTheDevice) {
    // Both keys are stored before the start: the flag says a language was chosen by hand, the
    // other key says which. The device's "en" must then lose to "ge".
    store().setBool(keys::forcedLanguage, true);
    store().setString(keys::lastLanguage, "ge");
    start("en");
    EXPECT_EQ(Utilities::languageString(), "ge");
    EXPECT_FALSE(store().getBool(keys::english));
    EXPECT_EQ(Utilities::localizedString("paint_letter_x"), "Male den Buchstaben XXXX aus.");
}

TEST_F(UtilitiesTest, NoOrUnknownDeviceLanguageGivesEnglish) {
    // Three ways of having no usable language: none reported, a code the game does not know, and
    // an empty text.
    for (const std::optional<std::string>& device :
         {std::optional<std::string>(), std::optional<std::string>("xx"), std::optional<std::string>("")}) {
        SCOPED_TRACE(device.value_or("(none)"));
        start(device);
        EXPECT_EQ(Utilities::languageString(), "en");
        EXPECT_TRUE(store().getBool(keys::english));
        EXPECT_EQ(Utilities::localizedString("games"), "Play");
    }
}

TEST_F(UtilitiesTest, SetLanguageSwitchesTextsAndSoundsWithoutReloading) {
    start("en");
    // No start() follows, so the new language must take effect on the table already in memory.
    Utilities::setLanguage("fr");
    EXPECT_FALSE(store().getBool(keys::english));
    EXPECT_EQ(Utilities::localizedString("games"), "Jouer");
    EXPECT_EQ(Utilities::localizedSound("magic_1.mp3"), "fr_magic_1.mp3");
    Utilities::setLanguage("en");
    EXPECT_TRUE(store().getBool(keys::english));
    // English sounds carry no prefix, so going back must give the bare name again.
    EXPECT_EQ(Utilities::localizedSound("magic_1.mp3"), "magic_1.mp3");
}

TEST_F(UtilitiesTest, MissingTextFallsBackToEnglishThenToTheKeyAndIsLogged) {
    start("ge");
    EXPECT_EQ(Utilities::localizedString("games"), "Play");  // no "ge" member
    EXPECT_TRUE(logged("\"ge\""));
    // The fallback goes to English and then to the key itself; the French text that does exist is
    // not used.
    EXPECT_EQ(Utilities::localizedString("only_french"), "only_french");  // neither "ge" nor "en"
    EXPECT_EQ(Utilities::localizedString("no_such_key"), "no_such_key");
    EXPECT_TRUE(logged("no_such_key"));

    // A label asking every frame logs its miss once.
    const auto before = lines.size();
    // The lookup above already logged this key, so the list of lines must not grow.
    Utilities::localizedString("no_such_key");
    EXPECT_EQ(lines.size(), before);
}

TEST_F(UtilitiesTest, MissingOrBrokenTableLeavesTheBuiltInEnglish) {
    for (const char* folder : {"absent", "broken"}) {
        SCOPED_TRACE(folder);
        // Without this, messages from the "absent" round could satisfy the log checks of the
        // "broken" round.
        lines.clear();
        useTable(folder);
        start("fr");
        // Checked before any text is looked up, so the message must come from the start itself.
        EXPECT_TRUE(logged("kolirama.j")) << "the log names the file";
        EXPECT_TRUE(logged("built-in English"));
        EXPECT_EQ(Utilities::localizedString("games"), "Play");
        // The built-in texts keep the XXXX placeholder, just as the table's do.
        EXPECT_EQ(Utilities::localizedString("paint_letter_x"), "Paint the letter XXXX.");
        // The language stays what the device said; only the texts are English.
        EXPECT_EQ(Utilities::localizedSound("correct_1.mp3"), "fr_correct_1.mp3");
    }
}

TEST_F(UtilitiesTest, MalformedEntriesAreSkippedAndTheRestIsKept) {
    useTable("partly");
    start("fr");
    EXPECT_EQ(Utilities::localizedString("games"), "Jouer");
    EXPECT_EQ(Utilities::localizedString("on"), "On");    // entry not an object: built-in English
    EXPECT_EQ(Utilities::localizedString("off"), "Off");  // "fr" not a text: the file's English
    EXPECT_TRUE(logged("\"on\""));
}

TEST_F(UtilitiesTest, BuiltInEnglishMatchesThePackagedTable) {
    // Leaves the test data for the project's own text table, the one the built-in texts have to
    // agree with.
    engine::setAssetRoot(KOLIRAMA_SOURCE_DIR "/assets/src/texts");
    start("en");
    std::ifstream names(KOLIRAMA_SOURCE_DIR "/assets/names/text-keys.txt");
    // If the list could not be opened, the loop would run zero times and check no text.
    ASSERT_TRUE(names);
    std::string key;
    int count = 0;
    while (std::getline(names, key)) {
        if (key.empty()) continue;
        ++count;
        SCOPED_TRACE(key);
        // An assertion rather than an expectation, because at() on the next line throws for a
        // missing key.
        ASSERT_TRUE(englishTexts().count(key)) << "no built-in English text";
        EXPECT_EQ(Utilities::localizedString(key), englishTexts().at(key));
    }
    // The loop proves that each listed key has a built-in text. Equal counts, with no name listed
    // twice, prove the reverse: no built-in text is missing from the list.
    EXPECT_EQ(static_cast<std::size_t>(count), englishTexts().size());
}

TEST(UtilitiesText, ReplacesOnlyTheFirstPlaceholder) {
    EXPECT_EQ(Utilities::replaceStringWithStringFromString("XXXX", "B", "XXXX and XXXX"), "B and XXXX");
    EXPECT_EQ(Utilities::replaceStringWithStringFromString("XXXX", "B", "no placeholder"), "no placeholder");
    // An empty replacement removes the placeholder and leaves the space before it, hence "Paint
    // .".
    EXPECT_EQ(Utilities::replaceStringWithStringFromString("XXXX", "", "Paint XXXX."), "Paint .");
}

TEST(UtilitiesText, AppendsTextsAndNumbers) {
    EXPECT_EQ(Utilities::append("abc", 26, ".png"), "abc26.png");
    EXPECT_EQ(Utilities::append("st", 7, ".png"), "st7.png");
    // A negative number keeps its sign between the two texts.
    EXPECT_EQ(Utilities::append("n", -3, ""), "n-3");
    EXPECT_EQ(Utilities::append("correct_", 2, ".mp3"), "correct_2.mp3");
    // The form with two texts joins them directly; it gives the same kind of name as a localised
    // sound.
    EXPECT_EQ(Utilities::append("fr_", "correct_2.mp3"), "fr_correct_2.mp3");
    EXPECT_EQ(Utilities::localFont(), "RussoOne-Regular.ttf");
}

}  // namespace
