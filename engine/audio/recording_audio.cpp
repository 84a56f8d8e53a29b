// The headless audio backend: plays nothing and writes every call into the trace. Calls with a
// name are recorded even when the file is missing (the trace shows what the game asked for); the
// missing file is logged once, as on the desktop.
#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/sound_names.h"

namespace engine {

namespace {

class RecordingAudio : public Audio {
public:
    explicit RecordingAudio(EventSink sink) : sink_(std::move(sink)) {}

    void preloadEffect(const std::string& name) override { named("preload", name); }
    void playEffect(const std::string& name) override { named("effect", name); }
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
};

}  // namespace

std::unique_ptr<Audio> makeRecordingAudio(EventSink sink) {
    return std::make_unique<RecordingAudio>(std::move(sink));
}

}  // namespace engine
