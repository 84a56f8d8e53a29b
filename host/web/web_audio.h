// Sound in a browser: a page may make no sound before the user's first touch, click or key. Until
// then the game plays silently: effects are dropped and the music is only remembered, so the game
// keeps its timing and nothing plays late in a burst; from the first touch the music that should
// be playing starts and every call goes through. Until then the browser's sound stands still too:
// it asks the page's main thread for every piece of its sound, and a page that may not sound yet
// need not mix silence there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace web {

class WebAudio : public engine::Audio {
  public:
    // `sound` plays once opened; `trace`, when given (a recording backend), hears every call the
    // game makes, as a headless trace records them.
    WebAudio(std::unique_ptr<engine::Audio> sound, std::unique_ptr<engine::Audio> trace);

    // The first touch: the browser lets the page play sound from now on. Best called in the
    // touch's own event handler, where every browser lets the sound start.
    void open();
    bool isOpen() const { return open_; }
    // The page was hidden (true) or shown again: a hidden page's sound stands still rather than
    // mix silence, and comes back when the page is shown.
    void setAway(bool away);
    // A touch, click or key of a shown page: a browser that refused to start the sound again
    // outside one (Safari, after the page was away) lets it here.
    void touched();

    void preloadEffect(const std::string& name) override;
    void playEffect(const std::string& name) override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& name, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return sound_->musicVolume(); }
    void replacementsChanged() override;
    void playClip(const std::string& label, const std::string& wave) override;
    bool hasMicrophone() override { return sound_->hasMicrophone(); }
    bool openMicrophone() override { return sound_->openMicrophone(); }
    std::vector<float> listen(double seconds) override { return sound_->listen(seconds); }
    void closeMicrophone() override { sound_->closeMicrophone(); }

  private:
    std::unique_ptr<engine::Audio> sound_;
    std::unique_ptr<engine::Audio> trace_;  // may be null
    bool open_ = false;
    bool away_ = false;
    // The music the game asked for, kept while the sound is not open yet.
    std::string music_;
    bool loop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
};

}  // namespace web
