// The title scene: play, the parent buttons and the language flag behind a one-second hold, and
// the game's music (the jingle on the first visit of a launch, then the looping theme).
#pragma once

#include <array>
#include <memory>

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"
#include "game/frame/scale_button.h"

class MainMenu : public engine::Layer {
  public:
    // Seconds a gated button must be held.
    static constexpr float kHold = 1;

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
    // The tap callback of the gated buttons: a tap alone does nothing.
    void nothing(engine::MenuItem* sender);

    void startCheckButtons(float dt);
    void playNextSong(float dt);

    bool isHolding() const { return holding_; }
    bool themeStarted() const { return themeStarted_; }
    engine::Sprite* holdHint() const { return holdHint_; }

  private:
    // A button behind the hold: the link it opens, or the scene it leads to, and the name of its
    // one-second check.
    struct Gate {
        ScaleButton* button = nullptr;
        const char* link = nullptr;
        const char* check = "";
        void (MainMenu::*scene)(engine::MenuItem*) = nullptr;
    };

    struct Column;

    void init();
    // The jingle on the first visit of a launch, then the theme; the atlases the menus use.
    void startMusic();
    // Background, overlay, the children and the logo flying in; returns the column's x.
    float addScenery();
    std::unique_ptr<ScaleButton> playButton();
    Column columnButtons(float x, engine::Vec2 playAt);
    void addCaptions(Column& column);
    void addColumn(Column column);
    void checkGate(const Gate& gate);

    engine::Node* inner_ = nullptr;
    // In the order the hold asks them: parents, rate, more games, video, news and settings.
    std::array<Gate, 6> gates_{};
    const Gate* held_ = nullptr;  // the gate whose check is pending
    engine::HeldPress press_;     // the press it waits on
    engine::Sprite* holdHint_ = nullptr;
    bool holding_ = false;
    bool themeStarted_ = false;
};
