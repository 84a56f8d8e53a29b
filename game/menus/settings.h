// The parents' scene: the board of eighteen activity switches (never the last one off), the music
// switch with the small switches of the nudge and the crayon symbols beside it, the language flag,
// the links, the progress page and the recorder of a parent's own voice. Reached only through the main menu's
// one-second hold; leaving asks for a review until one was given.
#pragma once

#include <array>
#include <memory>

#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "game/frame/scale_button.h"
#include "game/util/settings_keys.h"

class Settings : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Settings> create();
    std::string typeName() const override { return "Settings"; }

    void onEnter() override;
    void onBackKey() override { back(nullptr); }

    // Switches activity n (1 to 18) on or off; the last one on stays on, with the host's warning.
    void switchActivity(int n);
    void changeSound(engine::MenuItem* sender);
    void languageChange(engine::MenuItem* sender);
    void rate(engine::MenuItem* sender);
    void email(engine::MenuItem* sender);
    void site(engine::MenuItem* sender);
    void facebook(engine::MenuItem* sender);
    void back(engine::MenuItem* sender);
    void openProgress(engine::MenuItem* sender);
    void openRecorder(engine::MenuItem* sender);
    // Flips a stored helper switch (the nudge, the crayon symbols) and shows it on its cover.
    void toggle(const char* key, engine::Sprite& cover);
    void updateLocalisation(float dt);

    ScaleButton* icon(int n) const { return icons_[n - 1]; }
    engine::Sprite* cover(int n) const { return covers_[n - 1]; }
    engine::Label* stateLabel(int n) const { return labels_[n - 1]; }
    ScaleButton* musicButton() const { return musicButton_; }
    ScaleButton* flagButton() const { return flagButton_; }
    ScaleButton* progressButton() const { return progressButton_; }
    ScaleButton* recordButton() const { return recordButton_; }
    ScaleButton* nudgeButton() const { return nudgeButton_; }
    ScaleButton* symbolsButton() const { return symbolsButton_; }
    engine::Sprite* nudgeCover() const { return nudgeCover_; }
    engine::Sprite* symbolsCover() const { return symbolsCover_; }

  private:
    void init();
    void buildBoard();
    void addNote(engine::Node& background);
    void showMusicState(bool on);
    void addHelperSwitches(engine::Menu& menu);
    static void showSwitch(engine::Sprite& cover, const char* key);

    engine::Node* inner_ = nullptr;
    ScaleButton* flagButton_ = nullptr;
    ScaleButton* musicButton_ = nullptr;
    ScaleButton* progressButton_ = nullptr;
    ScaleButton* recordButton_ = nullptr;
    ScaleButton* nudgeButton_ = nullptr;
    ScaleButton* symbolsButton_ = nullptr;
    engine::Sprite* nudgeCover_ = nullptr;
    engine::Sprite* symbolsCover_ = nullptr;
    ScaleButton* backButton_ = nullptr;
    std::array<ScaleButton*, kActivities> icons_{};
    std::array<engine::Sprite*, kActivities> covers_{};
    std::array<engine::Label*, kActivities> labels_{};
};

// True while more than one activity is switched on.
bool canShutDown();
// Asks the host for its warning that one activity must stay on.
void showMessage();
