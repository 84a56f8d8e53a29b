// The title scene: play, the parent buttons behind a one-second hold, the language flag, and the
// game's music (the jingle on the first visit of a launch, then the looping theme).
#pragma once

#include <array>
#include <memory>

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"
#include "game/frame/scale_button.h"

class MainMenu : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<MainMenu> create();
    std::string typeName() const override { return "MainMenu"; }

    void onEnter() override;
    void onExit() override;
    // The back key ends the application.
    void onBackKey() override;

    void menuPlay(engine::MenuItem* sender);
    void menuSettings(engine::MenuItem* sender);
    void menuLanguage(engine::MenuItem* sender);
    void menuRate(engine::MenuItem* sender);
    void menuParents(engine::MenuItem* sender);
    void menuMore(engine::MenuItem* sender);
    void menuNews(engine::MenuItem* sender);
    void menuYoutube(engine::MenuItem* sender);
    void nothing(engine::MenuItem* sender);

    void startCheckButtons(float dt);
    void checkParents(float dt);
    void checkRate(float dt);
    void checkMore(float dt);
    void checkYoutube(float dt);
    void checkNews(float dt);
    void checkSettings(float dt);
    void playNextSong(float dt);

    bool isHolding() const { return holding_; }
    bool themeStarted() const { return themeStarted_; }
    engine::Sprite* holdHint() const { return holdHint_; }

  private:
    void init();
    // The six buttons behind the hold, in the order the gate asks them.
    std::array<ScaleButton*, 6> gatedButtons() const;

    engine::Node* inner_ = nullptr;
    ScaleButton* parentsButton_ = nullptr;
    ScaleButton* moreGamesButton_ = nullptr;
    ScaleButton* rateButton_ = nullptr;
    ScaleButton* newsButton_ = nullptr;
    ScaleButton* settingsButton_ = nullptr;
    ScaleButton* videoButton_ = nullptr;
    ScaleButton* languageButton_ = nullptr;
    engine::Sprite* holdHint_ = nullptr;
    bool holding_ = false;
    bool themeStarted_ = false;
};
