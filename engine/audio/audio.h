// Sound effects and background music by file name (asset folder "sounds/"). Playing an empty or
// unknown name does nothing but log, once per name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/fields.h"

namespace engine {

class Audio {
public:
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
};

// Where trace events go: event name and its fields ("effect", {"name":"magic.mp3"}).
using EventSink = std::function<void(const std::string& event, const Fields& fields)>;

// Headless backend: plays nothing, writes every call into the trace ("effect", "preload",
// "music", "volume"). Names are checked against the asset folder so a missing sound still logs.
std::unique_ptr<Audio> makeRecordingAudio(EventSink sink);

// SDL_mixer backend (MP3 and WAV). Falls back to silence with a log line if no device opens.
std::unique_ptr<Audio> makeSdlAudio();

}  // namespace engine
