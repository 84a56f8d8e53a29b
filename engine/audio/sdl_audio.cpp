// The SDL_mixer backend: effects are decoded into chunks, music streams from its file. A preloaded
// effect is decoded once and kept; other effects (the spoken words, one per question) stay decoded
// only up to a budget, so a long game does not end up holding every voice it has played. Without
// an audio device every call still keeps its state, so the game behaves the same. A replaced
// effect is decoded from its own file, kept like a played effect until the replacements change;
// one that does not decode plays the packaged effect instead. The microphone is SDL's capture
// device, opened only while a take is recorded.
//
// SDL_mixer is opened when the sound starts, after the window is up, not linked: it brings a few
// dozen libraries along (its decoders, fluidsynth with glib and jack, modplug), and loading them
// with the program kept the window from appearing for several milliseconds.
#include <SDL.h>
#include <SDL_loadso.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/sound_names.h"
#include "engine/platform/files.h"
#include "engine/platform/held_output.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

#if defined(__ANDROID__)
constexpr const char* kMixerLibrary = "libSDL2_mixer.so";
#elif !defined(__EMSCRIPTEN__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// The calls of SDL_mixer the game makes, without their "Mix_".
// clang-format off
#define KOLIRAMA_MIXER_CALLS(X)                                                                    \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels)                                 \
    X(LoadWAV_RW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Playing) X(GetChunk) X(Volume)      \
    X(LoadMUS_RW) X(FreeMusic) X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic)              \
    X(PlayingMusic) X(VolumeMusic)
// clang-format on

struct Mixer {
#define KOLIRAMA_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    KOLIRAMA_MIXER_CALLS(KOLIRAMA_MIXER_POINTER)
#undef KOLIRAMA_MIXER_POINTER
};

// SDL_mixer, opened on the first call and kept for the program's life (the threads of the
// libraries it brings may outlive any one sound system); null, with the reason in SDL_GetError(),
// when the library or one of its calls is missing.
const Mixer* mixer() {
    static Mixer calls;
#ifdef __EMSCRIPTEN__
    // A browser has no shared libraries: the web build links SDL_mixer.
#define KOLIRAMA_MIXER_LINKED(name) calls.name = &::Mix_##name;
    KOLIRAMA_MIXER_CALLS(KOLIRAMA_MIXER_LINKED)
#undef KOLIRAMA_MIXER_LINKED
    return &calls;
#else
    static const bool loaded = [] {
        void* library = SDL_LoadObject(kMixerLibrary);
        if (!library) return false;
#define KOLIRAMA_MIXER_LOAD(name)                                                                 \
    calls.name = reinterpret_cast<decltype(calls.name)>(SDL_LoadFunction(library, "Mix_" #name)); \
    if (!calls.name) return false;
        KOLIRAMA_MIXER_CALLS(KOLIRAMA_MIXER_LOAD)
#undef KOLIRAMA_MIXER_LOAD
        return true;
    }();
    return loaded ? &calls : nullptr;
#endif
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudio : public Audio {
  public:
    explicit SdlAudio(int samples) {
        std::string problem;
        {
            const HeldLibraryOutput held;
            problem = start(samples);
        }
        // Said once, in the game's words; what the sound libraries printed is in the --verbose log.
        if (!problem.empty()) warn("no sound: %s", problem.c_str());
    }

    ~SdlAudio() override {
        closeMicrophone();
        if (open_) {
            mix_->HaltChannel(-1);
            mix_->HaltMusic();
            if (music_) mix_->FreeMusic(music_);
            for (auto& [name, effect] : effects_)
                if (effect.chunk) mix_->FreeChunk(effect.chunk);
            if (clip_) mix_->FreeChunk(clip_);
            mix_->CloseAudio();
        }
        if (mix_) mix_->Quit();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preloadEffect(const std::string& name) override {
        if (Effect* e = effect(name)) e->preloaded = true;
    }

    void playEffect(const std::string& name) override {
        Effect* e = nullptr;
        if (const Replacement r = replacementFor(name); !r.path.empty()) e = replaced(r);
        if (!e || !e->chunk) e = effect(name);
        if (!e || !e->chunk) return;
        e->played = ++plays_;
        mix_->PlayChannel(-1, e->chunk, 0);
        dropPlayed();
    }

    void setEffectsVolume(float volume) override {
        if (open_) mix_->Volume(-1, mixerVolume(volume));
    }

    void playMusic(const std::string& name, bool loop) override {
        if (!names_.playable(name)) return;
        playing_ = true;
        if (!open_) return;
        mix_->HaltMusic();
        if (music_) mix_->FreeMusic(music_);
        music_ = nullptr;
        // The music streams from its bytes while it plays.
        auto bytes = names_.read(name);
        if (!bytes) {
            playing_ = false;
            return;
        }
        musicBytes_ = std::move(*bytes);
        SDL_RWops* source = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
        music_ = source ? mix_->LoadMUS_RW(source, 1) : nullptr;
        if (!music_ || mix_->PlayMusic(music_, loop ? -1 : 0) != 0) {
            names_.unusable(name, Mix_GetError());
            playing_ = false;
            return;
        }
        mix_->VolumeMusic(mixerVolume(musicVolume_));
    }

    void stopMusic() override {
        playing_ = false;
        if (open_) mix_->HaltMusic();
    }
    void pauseMusic() override {
        if (open_) mix_->PauseMusic();
    }
    void resumeMusic() override {
        if (open_) mix_->ResumeMusic();
    }
    // Paused music counts as playing, as SDL_mixer has it.
    bool isMusicPlaying() const override { return open_ ? mix_->PlayingMusic() != 0 : playing_; }

    void setMusicVolume(float volume) override {
        musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
        if (open_) mix_->VolumeMusic(mixerVolume(musicVolume_));
    }
    float musicVolume() const override { return musicVolume_; }

    void replacementsChanged() override {
        for (auto it = effects_.begin(); it != effects_.end();) {
            if (it->first.rfind(kReplacedKey, 0) != 0) {
                ++it;
                continue;
            }
            if (it->second.chunk) mix_->FreeChunk(it->second.chunk);
            it = effects_.erase(it);
        }
    }

    void playClip(const std::string& label, const std::string& wave) override {
        if (!open_) return;
        if (clip_) mix_->FreeChunk(clip_);
        clip_ = decode(wave);
        if (!clip_) {
            warn("cannot play %s: %s", label.c_str(), Mix_GetError());
            return;
        }
        mix_->PlayChannel(-1, clip_, 0);
    }

    // SDL counts -1 where it cannot know before opening one.
    bool hasMicrophone() override { return subsystem_ && SDL_GetNumAudioDevices(1) != 0; }
    bool openMicrophone() override {
        if (microphone_) return true;
        SDL_AudioSpec want{};
        want.freq = kMicrophoneRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioSpec have{};
        if (subsystem_) {
            // What the driver prints by itself as it opens goes into the --verbose log.
            const HeldLibraryOutput held;
            microphone_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        }
        if (!microphone_) {
            warn("no microphone: %s", subsystem_ ? SDL_GetError() : "the audio system does not start");
            return false;
        }
        SDL_PauseAudioDevice(microphone_, 0);
        return true;
    }

    std::vector<float> listen(double) override {
        if (!microphone_) return {};
        std::vector<float> samples(SDL_GetQueuedAudioSize(microphone_) / sizeof(float));
        const Uint32 got = SDL_DequeueAudio(microphone_, samples.data(),
                                            static_cast<Uint32>(samples.size() * sizeof(float)));
        samples.resize(got / sizeof(float));
        return samples;
    }

    void closeMicrophone() override {
        if (microphone_) SDL_CloseAudioDevice(microphone_);
        microphone_ = 0;
    }

  private:
    // Why there is no sound, or nothing when it opened.
    std::string start(int samples) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return std::string("the audio system does not start (") + SDL_GetError() + ")";
        subsystem_ = true;
        mix_ = mixer();
        if (!mix_) return std::string("SDL_mixer does not load (") + SDL_GetError() + ")";
        mix_->Init(MIX_INIT_MP3);
        if (mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) != 0)
            return std::string("no audio device opens (") + Mix_GetError() + ")";
        open_ = true;
        mix_->AllocateChannels(kChannels);
        return {};
    }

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
        e.chunk = decode(*bytes);
        if (!e.chunk) names_.unusable(name, Mix_GetError());
        return &e;
    }

    // Kept under its file's path, which no asset name can be; a file that does not decode is
    // said once, until the replacements change.
    Effect* replaced(const Replacement& r) {
        if (!open_) return nullptr;
        const std::string key = kReplacedKey + r.path;
        if (auto it = effects_.find(key); it != effects_.end()) return &it->second;
        Effect& e = effects_[key];
        const auto bytes = readFile(r.path);
        e.chunk = bytes ? decode(*bytes) : nullptr;
        if (!e.chunk) warn("cannot play %s; the packaged sound plays instead", r.label.c_str());
        return &e;
    }

    Mix_Chunk* decode(const std::string& bytes) {
        // The source is closed here: SDL_mixer 2.6 does not close it when decoding fails.
        SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = file ? mix_->LoadWAV_RW(file, 0) : nullptr;
        if (file) SDL_RWclose(file);
        return chunk;
    }

    bool sounding(const Mix_Chunk* chunk) const {
        for (int channel = 0; channel < kChannels; ++channel)
            if (mix_->Playing(channel) && mix_->GetChunk(channel) == chunk) return true;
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
            mix_->FreeChunk(oldest->second.chunk);
            effects_.erase(oldest);
        }
    }

    static constexpr int kChannels = 16;
    static constexpr const char* kReplacedKey = "file:";
    SoundNames names_;
    std::map<std::string, Effect> effects_;
    std::uint64_t plays_ = 0;
    Mix_Music* music_ = nullptr;
    std::string musicBytes_;     // what music_ streams from
    Mix_Chunk* clip_ = nullptr;  // the clip played from memory
    SDL_AudioDeviceID microphone_ = 0;
    const Mixer* mix_ = nullptr;
    bool subsystem_ = false;
    bool open_ = false;
    bool playing_ = false;
    float musicVolume_ = 1;
};

}  // namespace

std::unique_ptr<Audio> makeSdlAudio(int samples) { return std::make_unique<SdlAudio>(samples); }

}  // namespace engine
