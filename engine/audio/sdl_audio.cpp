// The SDL_mixer backend: effects are decoded once into chunks (cached by name), music streams from
// its file. Without an audio device every call still keeps its state, so the game behaves the same.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound_names.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudio : public Audio {
public:
    SdlAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            warn("no sound: the audio system does not start (%s)", SDL_GetError());
            return;
        }
        subsystem_ = true;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            warn("no sound: no audio device opens (%s)", Mix_GetError());
            return;
        }
        open_ = true;
        Mix_AllocateChannels(16);
    }

    ~SdlAudio() override {
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            if (music_) Mix_FreeMusic(music_);
            for (auto& [name, chunk] : chunks_)
                if (chunk) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        if (subsystem_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void preloadEffect(const std::string& name) override { chunk(name); }

    void playEffect(const std::string& name) override {
        if (Mix_Chunk* c = chunk(name)) Mix_PlayChannel(-1, c, 0);
    }

    void setEffectsVolume(float volume) override {
        if (open_) Mix_Volume(-1, mixerVolume(volume));
    }

    void playMusic(const std::string& name, bool loop) override {
        if (!names_.playable(name)) return;
        playing_ = true;
        if (!open_) return;
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        // The music streams from its bytes while it plays.
        auto bytes = names_.read(name);
        if (!bytes) {
            playing_ = false;
            return;
        }
        musicBytes_ = std::move(*bytes);
        SDL_RWops* source = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
        music_ = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
        if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
            names_.unusable(name, Mix_GetError());
            playing_ = false;
            return;
        }
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }

    void stopMusic() override {
        playing_ = false;
        if (open_) Mix_HaltMusic();
    }
    void pauseMusic() override {
        if (open_) Mix_PauseMusic();
    }
    void resumeMusic() override {
        if (open_) Mix_ResumeMusic();
    }
    // Paused music counts as playing, as SDL_mixer has it.
    bool isMusicPlaying() const override { return open_ ? Mix_PlayingMusic() != 0 : playing_; }

    void setMusicVolume(float volume) override {
        musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
        if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
    float musicVolume() const override { return musicVolume_; }

private:
    Mix_Chunk* chunk(const std::string& name) {
        if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
        if (!names_.playable(name)) return nullptr;
        if (!open_) return nullptr;
        const auto bytes = names_.read(name);
        if (!bytes) return chunks_[name] = nullptr;
        // The source is closed here: SDL_mixer 2.6 does not close it when decoding fails.
        SDL_RWops* file = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        Mix_Chunk* c = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
        if (file) SDL_RWclose(file);
        if (!c) names_.unusable(name, Mix_GetError());
        // A file that does not decode stays null in the cache: it is not tried again every tap.
        chunks_[name] = c;
        return c;
    }

    SoundNames names_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicBytes_;  // what music_ streams from
    bool subsystem_ = false;
    bool open_ = false;
    bool playing_ = false;
    float musicVolume_ = 1;
};

}  // namespace

std::unique_ptr<Audio> makeSdlAudio() { return std::make_unique<SdlAudio>(); }

}  // namespace engine
