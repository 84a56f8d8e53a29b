// A parent's own voice: a take recorded from the microphone is made ready by the build's rules,
// kept in the data folder and heard in the question in place of the game's clip; removed, the
// game's clip comes back. Takes that break a rule keep nothing; a damaged or foreign file in the
// folder is ignored with one line; the recordings outlast a relaunch and are written only by the
// game that holds the data folder.
#include "game/menus/recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"
#include "fixture.h"
#include "game/app/screens.h"
#include "game/frame/item_choice.h"
#include "game/frame/pick_one.h"
#include "game/menus/settings.h"
#include "game/recordings/recordings.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "voice_rules/clip.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// What the microphone hears: a little room noise, then a hummed "voice" of the given length and
// loudness, then the room again until the parent taps stop.
std::vector<float> take(double voiceSeconds, double amplitude = 0.3, double before = 0.4) {
    std::vector<float> samples;
    for (int i = 0; i < static_cast<int>(kRate * before); ++i) samples.push_back(i % 2 ? 0.0002f : -0.0002f);
    for (int i = 0; i < static_cast<int>(kRate * voiceSeconds); ++i) {
        const double tone =
            amplitude * std::sin(2 * M_PI * 220.0 * i / kRate) * (0.8 + 0.2 * std::sin(i / 900.0));
        samples.push_back(static_cast<float>(std::clamp(tone, -1.0, 1.0)));
    }
    samples.resize(samples.size() + kRate * 2, 0.0f);
    return samples;
}

// Two words with a second of silence between them.
std::vector<float> paused() {
    std::vector<float> samples = take(0.3);
    samples.resize(kRate * 1.7);
    const std::vector<float> second = take(0.3, 0.3, 0);
    samples.insert(samples.end(), second.begin(), second.end());
    return samples;
}

// A microphone that opens but never sends a sample: a device that gives nothing, or a browser
// that was not allowed to use it. Everything else is the recording backend's.
class DeafMicrophone : public Audio {
  public:
    explicit DeafMicrophone(std::unique_ptr<Audio> rest) : rest_(std::move(rest)) {}
    void preloadEffect(const std::string& name) override { rest_->preloadEffect(name); }
    void playEffect(const std::string& name) override { rest_->playEffect(name); }
    void setEffectsVolume(float volume) override { rest_->setEffectsVolume(volume); }
    void playMusic(const std::string& name, bool loop) override { rest_->playMusic(name, loop); }
    void stopMusic() override { rest_->stopMusic(); }
    void pauseMusic() override { rest_->pauseMusic(); }
    void resumeMusic() override { rest_->resumeMusic(); }
    bool isMusicPlaying() const override { return rest_->isMusicPlaying(); }
    void setMusicVolume(float volume) override { rest_->setMusicVolume(volume); }
    float musicVolume() const override { return rest_->musicVolume(); }
    void replacementsChanged() override {}
    void playClip(const std::string& label, const std::string& wave) override {
        rest_->playClip(label, wave);
    }
    bool hasMicrophone() override { return true; }
    bool openMicrophone() override { return true; }
    std::vector<float> listen(double) override { return {}; }
    void closeMicrophone() override {}

  private:
    std::unique_ptr<Audio> rest_;
};

class RecorderTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        dir_ = fs::path(::testing::TempDir()) / ("kolirama-recorder-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        director().setStore(settingsOnDisk());
        setLanguage("fr");
        for (int n = 2; n <= kActivities; ++n) store().setBool(keys::options(n), false);
        setLogSinks({[this](const std::string& line) { logged_.push_back(line); },
                     [this](const std::string& line) { logged_.push_back(line); }});
    }
    void TearDown() override {
        GameTest::TearDown();
        fs::remove_all(dir_);
    }

    // Settings in the data folder, as a real launch has them (the recordings live beside them).
    std::unique_ptr<Store> settingsOnDisk() {
        auto settings = std::make_unique<Store>((dir_ / "settings.json").string());
        for (const auto& [key, value] : store().values()) {
            if (const bool* b = std::get_if<bool>(&value)) settings->setBool(key, *b);
            if (const int* i = std::get_if<int>(&value)) settings->setInt(key, *i);
            if (const auto* t = std::get_if<std::string>(&value)) settings->setString(key, *t);
        }
        return settings;
    }

    Recorder* openRecorder() {
        run(Recorder::scene());
        return layer<Recorder>();
    }

    // The row of a line on the shown page of its group.
    static int rowOf(Recorder& recorder, const std::string& sound) {
        for (int row = 0; row < Recorder::kRows; ++row)
            if (recorder.lineInRow(row) && recorder.lineInRow(row)->sound == sound) return row;
        return -1;
    }

    // Counts in, listens for `seconds`, taps stop: the recorder is then reviewing or has refused.
    void recordTake(Recorder& recorder, VoiceLine::Group group, const std::string& sound, double seconds) {
        recorder.showGroup(group, 0);
        const int row = rowOf(recorder, sound);
        ASSERT_GE(row, 0) << sound;
        tap(*recorder.recordButton(row));
        EXPECT_EQ(recorder.step(), Recorder::Step::countingIn);
        wait(Recorder::kCountIn + 0.05);
        EXPECT_EQ(recorder.step(), Recorder::Step::recording);
        wait(seconds);
        if (recorder.step() == Recorder::Step::recording) tap(*recorder.stopButton());
    }

    void recordAndKeep(const std::string& sound, VoiceLine::Group group, double voice) {
        useMicrophone(take(voice));
        Recorder* recorder = openRecorder();
        ASSERT_NE(recorder, nullptr);
        const std::size_t playedBack = effectsWith("\"clip\":\"take\"").size();
        recordTake(*recorder, group, sound, voice + 0.8);
        ASSERT_EQ(recorder->step(), Recorder::Step::reviewing) << recorder->message()->string();
        EXPECT_EQ(effectsWith("\"clip\":\"take\"").size(), playedBack + 1);  // played back before it is kept
        tap(*recorder->keepButton());
        EXPECT_EQ(recorder->step(), Recorder::Step::browsing);
    }

    // Every effect whose trace fields hold `part`.
    std::vector<Heard> effectsWith(const std::string& part) const {
        std::vector<Heard> found;
        for (const Heard& h : heard("effect"))
            if (h.fields.find(part) != std::string::npos) found.push_back(h);
        return found;
    }

    // The letter question with letter n asked (1: "A"): what its question and its letter were
    // played as.
    std::pair<std::string, std::string> hearLetterQuestion(int n = 1) {
        log_.clear();
        draws({0, 0, static_cast<std::uint32_t>(n - 1), 2});
        run(screens::questionScreen());
        wait(2.5);
        std::string question, letter;
        for (const Heard& h : heard("effect")) {
            if (h.name() == "fr_qgame1.mp3") question = h.fields;
            if (h.name() == "fr_l" + std::to_string(n) + ".mp3") letter = h.fields;
        }
        return {question, letter};
    }

    bool loggedLine(const std::string& part) const {
        return std::count_if(logged_.begin(), logged_.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }) == 1;
    }

    fs::path dir_;
    std::vector<std::string> logged_;
};

}  // namespace

TEST_F(RecorderTest, AKeptTakeIsStoredTrimmedAndLevelledAndHeardInTheQuestionUntilRemoved) {
    // The letter question and three letters, in French.
    recordAndKeep("fr_qgame1.mp3", VoiceLine::Group::questions, 1.0);
    for (const char* letter : {"fr_l1.mp3", "fr_l2.mp3", "fr_l3.mp3"})
        recordAndKeep(letter, VoiceLine::Group::letters, 0.5);

    const fs::path kept = dir_ / "voices" / "fr" / "l1.wav";
    voice_rules::Clip clip;
    std::string error;
    ASSERT_TRUE(voice_rules::readWave(kept.string(), clip, error)) << error;
    EXPECT_EQ(clip.rate, 44100);
    EXPECT_NEAR(clip.seconds(), 0.5, 0.06);  // the room before and after is trimmed away

    auto [question, letter] = hearLetterQuestion();
    EXPECT_NE(question.find("\"recorded\":\"voices/fr/qgame1.wav\""), std::string::npos) << question;
    EXPECT_NE(letter.find("\"recorded\":\"voices/fr/l1.wav\""), std::string::npos) << letter;
    const double recordedGap = whenHeard("fr_l1.mp3") - whenHeard("fr_qgame1.mp3");
    for (int n = 2; n <= 3; ++n) {
        const std::string mine = "\"recorded\":\"voices/fr/l" + std::to_string(n) + ".wav\"";
        EXPECT_NE(hearLetterQuestion(n).second.find(mine), std::string::npos) << n;
    }

    Recorder* recorder = openRecorder();
    recorder->showGroup(VoiceLine::Group::letters, 0);
    tap(*recorder->removeButton(rowOf(*recorder, "fr_l1.mp3")));
    EXPECT_FALSE(fs::exists(kept));
    std::tie(question, letter) = hearLetterQuestion();
    EXPECT_NE(question.find("recorded"), std::string::npos);
    EXPECT_EQ(letter.find("recorded"), std::string::npos) << letter;  // the game's own "A" again
    EXPECT_NEAR(whenHeard("fr_l1.mp3") - whenHeard("fr_qgame1.mp3"), recordedGap,
                kFrameSeconds / 2);  // the same frame
}

TEST_F(RecorderTest, ANumberRecordedOnceIsHeardAtATapAndInTheQuestionsOwnCopy) {
    // Japanese says the number first with its own copy; a parent records the number only once.
    setLanguage("jp");
    recordAndKeep("jp_3.mp3", VoiceLine::Group::numbers, 0.4);
    Recorder* recorder = openRecorder();
    recorder->showGroup(VoiceLine::Group::numbers, 0);
    EXPECT_EQ(rowOf(*recorder, "jp_q3.mp3"), -1);  // no line of its own

    log_.clear();
    auto* game = playOnly<PickOneActivity>(2, {0, 3, 0});
    ASSERT_NE(game, nullptr);
    wait(1);
    const std::vector<Heard> copy = effectsWith("\"name\":\"jp_q3.mp3\"");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_NE(copy[0].fields.find("\"recorded\":\"voices/jp/3.wav\""), std::string::npos) << copy[0].fields;
    tap(*game->items()[0]);
    wait(0.6);
    const std::vector<Heard> tapped = effectsWith("\"name\":\"jp_3.mp3\"");
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_NE(tapped[0].fields.find("\"recorded\":\"voices/jp/3.wav\""), std::string::npos)
        << tapped[0].fields;
}

TEST_F(RecorderTest, ARefusedTakeSaysWhyAndKeepsNothing) {
    struct Case {
        const char* what;
        std::vector<float> heard;
        const char* sound;
        VoiceLine::Group group;
        const char* message;
    };
    const Case cases[] = {
        {"silent", std::vector<float>(kRate * 4, 0.0f), "fr_l2.mp3", VoiceLine::Group::letters,
         "rec_refused_silent"},
        {"too quiet", take(0.6, 0.007), "fr_l2.mp3", VoiceLine::Group::letters, "rec_refused_quiet"},
        {"clipped", take(0.6, 3.0), "fr_l2.mp3", VoiceLine::Group::letters, "rec_refused_clipped"},
        {"too long for its place", take(2.2), "fr_qgame1.mp3", VoiceLine::Group::questions,
         "rec_refused_long"},
        {"too short to hear", take(0.15), "fr_l2.mp3", VoiceLine::Group::letters, "rec_refused_short"},
        {"a long pause inside", paused(), "fr_qgame1.mp3", VoiceLine::Group::questions, "rec_refused_pause"},
    };
    for (const Case& c : cases) {
        useMicrophone(c.heard);
        Recorder* recorder = openRecorder();
        recordTake(*recorder, c.group, c.sound, 3);
        EXPECT_EQ(recorder->step(), Recorder::Step::browsing) << c.what;
        EXPECT_EQ(recorder->message()->string(), Utilities::localizedString(c.message)) << c.what;
        EXPECT_FALSE(fs::exists(dir_ / "voices" / "fr")) << c.what;
    }
}

TEST_F(RecorderTest, AMicrophoneThatSendsNothingIsSaidPlainly) {
    director().setAudio(std::make_unique<DeafMicrophone>(makeRecordingAudio({})));
    Recorder* recorder = openRecorder();
    recordTake(*recorder, VoiceLine::Group::letters, "fr_l1.mp3", 1);
    EXPECT_EQ(recorder->step(), Recorder::Step::browsing);
    EXPECT_EQ(recorder->message()->string(), Utilities::localizedString("rec_microphone_sent_nothing"));
    EXPECT_FALSE(fs::exists(dir_ / "voices" / "fr"));
}

TEST_F(RecorderTest, ATakeStopsAtItsLinesLongestLength) {
    useMicrophone(take(10));
    Recorder* recorder = openRecorder();
    recorder->showGroup(VoiceLine::Group::numbers, 0);
    tap(*recorder->recordButton(rowOf(*recorder, "fr_1.mp3")));
    wait(Recorder::kCountIn + 0.7 - 0.05 + Recorder::kStartSlack + 0.1);
    // "un" is counted 0.7 s before the next number: the microphone closed by itself, and a take
    // that long is refused.
    EXPECT_EQ(recorder->step(), Recorder::Step::browsing);
    EXPECT_EQ(recorder->message()->string(), Utilities::localizedString("rec_refused_long"));
}

TEST_F(RecorderTest, ADamagedOrForeignFileIsIgnoredWithOneLineAndTheGamesClipPlays) {
    fs::create_directories(dir_ / "voices" / "fr");
    std::ofstream(dir_ / "voices" / "fr" / "l1.wav") << "RIFF\x10\0\0\0WAVEjunk";
    voice_rules::Clip tone{44100, std::vector<float>(44100, 0.2f)};
    ASSERT_TRUE(voice_rules::writeWave((dir_ / "voices" / "fr" / "zebra.wav").string(), tone));
    voice_rules::Clip otherRate{8000, std::vector<float>(8000, 0.2f)};
    ASSERT_TRUE(voice_rules::writeWave((dir_ / "voices" / "fr" / "qgame1.wav").string(), otherRate));

    auto [question, letter] = hearLetterQuestion();
    EXPECT_EQ(question.find("recorded"), std::string::npos) << question;
    EXPECT_EQ(letter.find("recorded"), std::string::npos) << letter;
    EXPECT_TRUE(loggedLine("voices/fr/l1.wav is not a recording the game can play"));
    EXPECT_TRUE(loggedLine("voices/fr/qgame1.wav is not a recording the game can play"));
    EXPECT_TRUE(loggedLine("voices/fr/zebra.wav is not a line of the game"));
}

TEST_F(RecorderTest, RecordingsOutlastARelaunchAndOnlyTheGameHoldingTheFolderWritesThem) {
    recordAndKeep("fr_l1.mp3", VoiceLine::Group::letters, 0.5);
    Recordings::close();  // a relaunch reads the folder again
    EXPECT_NE(hearLetterQuestion().second.find("voices/fr/l1.wav"), std::string::npos);

    // A second game on the same data folder hears the recording and keeps nothing new.
    auto second = settingsOnDisk();
    director().setStore(std::move(second));
    Recordings::close();
    ASSERT_TRUE(store().isShared());
    EXPECT_NE(hearLetterQuestion().second.find("voices/fr/l1.wav"), std::string::npos);
    useMicrophone(take(0.5));
    Recorder* recorder = openRecorder();
    EXPECT_EQ(recorder->message()->string(), Utilities::localizedString("rec_cannot_keep"));
    recorder->showGroup(VoiceLine::Group::letters, 0);
    EXPECT_FALSE(recorder->recordButton(rowOf(*recorder, "fr_l2.mp3"))->isEnabled());
    EXPECT_FALSE(recorder->removeButton(rowOf(*recorder, "fr_l1.mp3"))->isEnabled());
    EXPECT_TRUE(fs::exists(dir_ / "voices" / "fr" / "l1.wav"));
}

TEST_F(RecorderTest, UseMyVoiceOffOrRemoveAllGivesTheGamesVoiceBack) {
    recordAndKeep("fr_l1.mp3", VoiceLine::Group::letters, 0.5);
    Recorder* recorder = openRecorder();
    tap(*recorder->ownVoiceButton());
    EXPECT_FALSE(store().getBool(keys::ownVoice));
    EXPECT_EQ(hearLetterQuestion().second.find("recorded"), std::string::npos);

    recorder = openRecorder();
    tap(*recorder->ownVoiceButton());
    EXPECT_NE(hearLetterQuestion().second.find("recorded"), std::string::npos);

    recorder = openRecorder();
    press(windowPoint(*recorder->removeAllButton()));
    wait(Recorder::kRemoveAllHold - 0.5);
    EXPECT_TRUE(fs::exists(dir_ / "voices" / "fr" / "l1.wav"));  // not yet
    wait(0.6);
    release(windowPoint(*recorder->removeAllButton()));
    EXPECT_FALSE(fs::exists(dir_ / "voices"));
    EXPECT_EQ(hearLetterQuestion().second.find("recorded"), std::string::npos);
}

TEST_F(RecorderTest, WithoutAMicrophoneTheRecorderSaysSoAndTheGameIsUnchanged) {
    Recorder* recorder = openRecorder();
    EXPECT_EQ(recorder->message()->string(), Utilities::localizedString("rec_no_microphone"));
    recorder->showGroup(VoiceLine::Group::letters, 0);
    EXPECT_FALSE(recorder->recordButton(0)->isEnabled());
    tap(*recorder->listenButton(0));
    EXPECT_EQ(effects().back(), "fr_l1.mp3");
    auto [question, letter] = hearLetterQuestion();
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(letter.find("recorded"), std::string::npos);
}

TEST_F(RecorderTest, TheSettingsRecordButtonOpensTheRecorder) {
    run(Settings::scene());
    tap(*layer<Settings>()->recordButton());
    step(2);
    EXPECT_NE(layer<Recorder>(), nullptr);
    tap(*layer<Recorder>()->groupTab(VoiceLine::Group::letters));
    EXPECT_EQ(layer<Recorder>()->group(), VoiceLine::Group::letters);
}
