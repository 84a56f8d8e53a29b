// Sound effects and background music by file name (asset folder "sounds/"). Playing an empty or
// unknown name does nothing but log, once per name. An effect may be replaced by a clip outside
// the assets (a parent's recording of a line): the one step of the lookup, asked at every play.
// The microphone is heard in short pieces, mono at 44.1 kHz.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

// A clip that plays in place of a packaged effect: its WAV file, and how the trace names it.
// An empty path: the packaged effect plays.
struct Replacement {
    std::string path;
    std::string label;
};
using Replacements = std::function<Replacement(const std::string& name)>;

class Audio {
  public:
    static constexpr int kMicrophoneRate = 44100;

    virtual ~Audio() = default;
    virtual void preloadEffect(const std::string& name) = 0;
    virtual void playEffect(const std::string& name) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual void playMusic(const std::string& name, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual float musicVolume() const = 0;

    void setReplacements(Replacements replacements) { replacements_ = std::move(replacements); }
    // A replacement's file was written or removed: what was decoded of it is read again.
    virtual void replacementsChanged() = 0;
    // Plays a WAV file held in memory once (a take before it is kept); `label` names it in the trace.
    virtual void playClip(const std::string& label, const std::string& wave) = 0;

    // Whether a microphone can be asked for (a host that asks the person first says true).
    virtual bool hasMicrophone() = 0;
    // False when there is no microphone (said once in the log).
    virtual bool openMicrophone() = 0;
    // What the microphone heard since the last call, -1..1. A backend without a device hears
    // `seconds` of its source.
    virtual std::vector<float> listen(double seconds) = 0;
    virtual void closeMicrophone() = 0;

  protected:
    Replacement replacementFor(const std::string& name) const {
        return replacements_ ? replacements_(name) : Replacement{};
    }

  private:
    Replacements replacements_;
};

// Where trace events go: event name and its fields ("effect", {"name":"magic.mp3"}).
using EventSink = std::function<void(const std::string& event, const Fields& fields)>;

// Headless backend: plays nothing, writes every call into the trace ("effect", "preload",
// "music", "volume", "microphone"). Names are checked against the asset folder so a missing sound
// still logs. Its microphone hears `microphone` (44.1 kHz), then silence; none without it.
std::unique_ptr<Audio> makeRecordingAudio(EventSink sink,
                                          std::optional<std::vector<float>> microphone = std::nullopt);

// SDL_mixer backend (MP3 and WAV), and SDL's capture device for the microphone. Falls back to
// silence with a log line if no device opens. `samples` are mixed at a time: fewer make a sound
// start sooner, more wake the mixer less often.
std::unique_ptr<Audio> makeSdlAudio(int samples = 1024);

}  // namespace engine
