// Silent until the first touch, then the real sound.
#include "host/web/web_audio.h"

#include <emscripten.h>

namespace web {

namespace {

// The browser's sound as SDL made it, stopped or going on.
void holdBrowserSound(bool hold) {
    // Without an audio context this does nothing; `hold` arrives in the script as $0, nonzero to
    // suspend.
    EM_ASM(
        {
            const sound = Module.SDL2 && Module.SDL2.audioContext;
            if (sound) $0 ? sound.suspend() : sound.resume();
        },
        hold);
}

}  // namespace

// `trace` may be null, `sound` may not. The lambda keeps `this`, so the object must stay at its
// address while the two use it.
WebAudio::WebAudio(std::unique_ptr<engine::Audio> sound, std::unique_ptr<engine::Audio> trace)
    : sound_(std::move(sound)), trace_(std::move(trace)) {
    // The game gives this one its replacements; the two behind it ask this one.
    auto ours = [this](const std::string& name) { return replacementFor(name); };
    sound_->setReplacements(ours);
    if (trace_) trace_->setReplacements(ours);
    holdBrowserSound(true);
}

// Only the first call acts. Music asked for earlier starts now from the remembered name and loop
// flag; earlier effects and clips were dropped, not queued.
void WebAudio::open() {
    if (open_) return;
    open_ = true;
    // Opened while away, the sound stays suspended until setAway(false).
    holdBrowserSound(away_);
    if (!musicPlaying_) return;
    sound_->playMusic(music_, loop_);
    // Started first, then paused, so that a later resumeMusic() has music to continue.
    if (musicPaused_) sound_->pauseMusic();
}

void WebAudio::setAway(bool away) {
    away_ = away;
    if (open_) holdBrowserSound(away);
}

// Resuming a context that already runs changes nothing, so this can follow every touch.
void WebAudio::touched() {
    if (open_ && !away_) holdBrowserSound(false);
}

void WebAudio::preloadEffect(const std::string& name) {
    sound_->preloadEffect(name);
    if (trace_) trace_->preloadEffect(name);
}

void WebAudio::playEffect(const std::string& name) {
    if (open_) sound_->playEffect(name);
    if (trace_) trace_->playEffect(name);
}

void WebAudio::setEffectsVolume(float volume) {
    sound_->setEffectsVolume(volume);
    if (trace_) trace_->setEffectsVolume(volume);
}

// Remembered even once open; an empty name counts as no music, and a new start clears an earlier
// pause.
void WebAudio::playMusic(const std::string& name, bool loop) {
    music_ = name;
    loop_ = loop;
    musicPlaying_ = !name.empty();
    musicPaused_ = false;
    if (open_) sound_->playMusic(name, loop);
    if (trace_) trace_->playMusic(name, loop);
}

void WebAudio::stopMusic() {
    musicPlaying_ = false;
    if (open_) sound_->stopMusic();
    if (trace_) trace_->stopMusic();
}

void WebAudio::pauseMusic() {
    musicPaused_ = true;
    if (open_) sound_->pauseMusic();
    if (trace_) trace_->pauseMusic();
}

void WebAudio::resumeMusic() {
    musicPaused_ = false;
    if (open_) sound_->resumeMusic();
    if (trace_) trace_->resumeMusic();
}

void WebAudio::replacementsChanged() {
    sound_->replacementsChanged();
    if (trace_) trace_->replacementsChanged();
}

void WebAudio::playClip(const std::string& label, const std::string& wave) {
    if (open_) sound_->playClip(label, wave);
    if (trace_) trace_->playClip(label, wave);
}

// Before opening, paused music still counts as playing: pauseMusic() leaves musicPlaying_ set.
bool WebAudio::isMusicPlaying() const { return open_ ? sound_->isMusicPlaying() : musicPlaying_; }

// Passed on even before opening, as open() replays no volume.
void WebAudio::setMusicVolume(float volume) {
    sound_->setMusicVolume(volume);
    if (trace_) trace_->setMusicVolume(volume);
}

}  // namespace web
