// The headless audio backend: plays nothing and writes every call into the trace. Calls with a
// name are recorded even when the file is missing (the trace shows what the game asked for); the
// missing file is logged once, as on the desktop. An effect a replacement plays names it
// ("recorded"). The microphone hears its source as fast as the virtual clock runs.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/sound_names.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

class RecordingAudio : public Audio {
  public:
    RecordingAudio(EventSink sink, std::optional<std::vector<float>> microphone)
        : sink_(std::move(sink)), microphone_(std::move(microphone)) {}

    void preloadEffect(const std::string& name) override { named("preload", name); }
    void playEffect(const std::string& name) override {
        names_.playable(name);
        if (name.empty()) return;
        Fields fields = Fields().add("name", name);
        if (const Replacement r = replacementFor(name); !r.path.empty()) fields.add("recorded", r.label);
        emit("effect", fields);
    }
    void setEffectsVolume(float volume) override { this->volume("effects", volume); }

    void playMusic(const std::string& name, bool loop) override {
        names_.playable(name);
        if (name.empty()) return;
        playing_ = true;
        emit("music", Fields().add("op", "play").add("name", name).add("loop", loop));
    }
    void stopMusic() override {
        playing_ = false;
        emit("music", Fields().add("op", "stop"));
    }
    void pauseMusic() override { emit("music", Fields().add("op", "pause")); }
    void resumeMusic() override { emit("music", Fields().add("op", "resume")); }
    // Like SDL_mixer, paused music still counts as playing; a track without a loop is never
    // known to have ended here, since nothing is decoded.
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float volume) override {
        musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
        this->volume("music", volume);
    }
    float musicVolume() const override { return musicVolume_; }

    void replacementsChanged() override {}
    void playClip(const std::string& label, const std::string&) override {
        emit("effect", Fields().add("clip", label));
    }

    bool hasMicrophone() override { return microphone_.has_value(); }
    bool openMicrophone() override {
        if (!microphone_) {
            if (!saidNoMicrophone_) warn("no microphone: recording is not possible here");
            saidNoMicrophone_ = true;
            return false;
        }
        listening_ = true;
        heard_ = 0;
        owed_ = 0;
        emit("microphone", Fields().add("op", "open"));
        return true;
    }
    std::vector<float> listen(double seconds) override {
        if (!listening_) return {};
        owed_ += seconds * kMicrophoneRate;
        const auto count = static_cast<std::size_t>(std::floor(owed_));
        owed_ -= static_cast<double>(count);
        std::vector<float> samples(count, 0.0f);
        for (std::size_t i = 0; i < count && heard_ < microphone_->size(); ++i)
            samples[i] = (*microphone_)[heard_++];
        return samples;
    }
    void closeMicrophone() override {
        if (!listening_) return;
        listening_ = false;
        emit("microphone", Fields().add("op", "close"));
    }

  private:
    void named(const char* event, const std::string& name) {
        names_.playable(name);
        if (!name.empty()) emit(event, Fields().add("name", name));
    }
    void volume(const char* of, float value) {
        emit("volume",
             Fields().add("of", of).add("value", static_cast<double>(std::clamp(value, 0.0f, 1.0f))));
    }
    void emit(const char* event, const Fields& fields) {
        if (sink_) sink_(event, fields);
    }

    EventSink sink_;
    SoundNames names_;
    bool playing_ = false;
    float musicVolume_ = 1;
    std::optional<std::vector<float>> microphone_;
    std::size_t heard_ = 0;  // samples of the source already heard
    double owed_ = 0;        // samples of time not yet handed out
    bool listening_ = false;
    bool saidNoMicrophone_ = false;
};

}  // namespace

std::unique_ptr<Audio> makeRecordingAudio(EventSink sink, std::optional<std::vector<float>> microphone) {
    return std::make_unique<RecordingAudio>(std::move(sink), std::move(microphone));
}

}  // namespace engine
