// The SDL_mixer backend: effects are decoded into chunks, music streams from its file. A preloaded
// effect is decoded once and kept; other effects (the spoken words, one per question) stay decoded
// only up to a budget, so a long game does not end up holding every voice it has played. Without
// an audio device every call still keeps its state, so the game behaves the same.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
        Mix_AllocateChannels(kChannels);
    }

    ~SdlAudio() override {
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            if (music_) Mix_FreeMusic(music_);
            for (auto& [name, effect] : effects_)
                if (effect.chunk) Mix_FreeChunk(effect.chunk);
            Mix_CloseAudio();
        }
        if (subsystem_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void preloadEffect(const std::string& name) override {
        if (Effect* e = effect(name)) e->preloaded = true;
    }

    void playEffect(const std::string& name) override {
        Effect* e = effect(name);
        if (!e || !e->chunk) return;
        e->played = ++plays_;
        Mix_PlayChannel(-1, e->chunk, 0);
        dropPlayed();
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
    // Effects played but not preloaded stay decoded up to this many bytes (a spoken word is a few
    // hundred kilobytes); beyond it, those played longest ago go once they have finished.
    static constexpr std::size_t kPlayedBudget = 8u << 20;

    struct Effect {
        Mix_Chunk* chunk = nullptr;  // null when the file does not decode: not tried again every tap
        bool preloaded = false;
        std::uint64_t played = 0;  // when last played, in plays
    };

    Effect* effect(const std::string& name) {
        if (auto it = effects_.find(name); it != effects_.end()) return &it->second;
        if (!names_.playable(name)) return nullptr;
        if (!open_) return nullptr;
        Effect& e = effects_[name];
        const auto bytes = names_.read(name);
        if (!bytes) return &e;
        // The source is closed here: SDL_mixer 2.6 does not close it when decoding fails.
        SDL_RWops* file = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        e.chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
        if (file) SDL_RWclose(file);
        if (!e.chunk) names_.unusable(name, Mix_GetError());
        return &e;
    }

    bool sounding(const Mix_Chunk* chunk) const {
        for (int channel = 0; channel < kChannels; ++channel)
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
        return false;
    }

    void dropPlayed() {
        std::size_t held = 0;
        for (const auto& [name, e] : effects_)
            if (e.chunk && !e.preloaded) held += e.chunk->alen;
        while (held > kPlayedBudget) {
            auto oldest = effects_.end();
            for (auto it = effects_.begin(); it != effects_.end(); ++it)
                if (it->second.chunk && !it->second.preloaded && !sounding(it->second.chunk) &&
                    (oldest == effects_.end() || it->second.played < oldest->second.played))
                    oldest = it;
            if (oldest == effects_.end()) return;  // all of them still sound
            held -= oldest->second.chunk->alen;
            Mix_FreeChunk(oldest->second.chunk);
            effects_.erase(oldest);
        }
    }

    static constexpr int kChannels = 16;
    SoundNames names_;
    std::map<std::string, Effect> effects_;
    std::uint64_t plays_ = 0;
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
