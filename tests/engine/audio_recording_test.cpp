// The recording audio backend: every call becomes its trace event with its fields in order; a
// name without a file is still recorded but logged once; an empty name plays nothing.
#include "engine/audio/audio.h"
#include "engine/core/fields.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

class RecordingAudioTest : public AssetTest {
  protected:
    void SetUp() override {
        AssetTest::SetUp();
        write("sounds/magic.mp3", "ID3");
        write("sounds/kolirama.mp3", "ID3");
        audio_ = engine::makeRecordingAudio([this](const std::string& event, const engine::Fields& f) {
            events_.push_back(event + " " + f.object());
        });
    }
    std::unique_ptr<engine::Audio> audio_;
    std::vector<std::string> events_;
};

TEST_F(RecordingAudioTest, EveryCallIsRecordedInOrder) {
    struct Case {
        std::function<void(engine::Audio&)> call;
        const char* event;
    };
    const Case cases[] = {
        {[](engine::Audio& a) { a.playEffect("magic.mp3"); }, R"(effect {"name":"magic.mp3"})"},
        {[](engine::Audio& a) { a.preloadEffect("magic.mp3"); }, R"(preload {"name":"magic.mp3"})"},
        {[](engine::Audio& a) { a.playMusic("kolirama.mp3", true); },
         R"(music {"op":"play","name":"kolirama.mp3","loop":true})"},
        {[](engine::Audio& a) { a.pauseMusic(); }, R"(music {"op":"pause"})"},
        {[](engine::Audio& a) { a.resumeMusic(); }, R"(music {"op":"resume"})"},
        {[](engine::Audio& a) { a.stopMusic(); }, R"(music {"op":"stop"})"},
        {[](engine::Audio& a) { a.playMusic("kolirama.mp3", false); },
         R"(music {"op":"play","name":"kolirama.mp3","loop":false})"},
        {[](engine::Audio& a) { a.setMusicVolume(0.2f); }, R"(volume {"of":"music","value":0.2})"},
        {[](engine::Audio& a) { a.setEffectsVolume(1); }, R"(volume {"of":"effects","value":1})"},
    };
    for (const Case& c : cases) {
        c.call(*audio_);
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(events_.back(), c.event);
    }
    EXPECT_EQ(events_.size(), std::size(cases));
    EXPECT_TRUE(lines_.empty());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.2f);
}

TEST_F(RecordingAudioTest, MusicStateFollowsPlayAndStop) {
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->playMusic("kolirama.mp3", true);
    audio_->pauseMusic();
    EXPECT_TRUE(audio_->isMusicPlaying());  // paused music still counts, as in SDL_mixer
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->playMusic("", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(RecordingAudioTest, MissingAndEmptyNamesLogOnce) {
    for (int i = 0; i < 3; ++i) {
        audio_->playEffect("fr_correct_9.mp3");
        audio_->playEffect("");
    }
    EXPECT_EQ(linesContaining("fr_correct_9.mp3"), 1);
    EXPECT_EQ(lines_.size(), 2u);
    // What the game asked for stays visible in the trace; the empty name is no sound at all.
    EXPECT_EQ(events_, std::vector<std::string>(3, R"(effect {"name":"fr_correct_9.mp3"})"));
}

}  // namespace
}  // namespace enginetest
