// The language choice: twelve buttons, each in its language's own script, the current one shown
// pressed. A tap switches the whole game at once and keeps the choice over the device's language.
// A language whose voices are not on the device yet (a web page fetches each on its first use):
// its flag pulses until they came and the game switches then; when they cannot come (no network)
// the flag shakes and the language stays.
#pragma once

#include <array>
#include <memory>

#include "engine/core/node.h"
#include "engine/input/menu.h"

class Language : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Language> create();
    std::string typeName() const override { return "Language"; }

    void tapLanguage(engine::MenuItem* item);
    void refreshButtons();
    void back(engine::MenuItem* sender);

    // The flag waiting for its language's voices (0: none).
    int waiting() const { return waiting_; }

    // Flag n (1 to 12, numbered as Utilities::languageCodes()).
    engine::MenuItem* flag(int n) const { return flags_[n - 1]; }

  private:
    static std::unique_ptr<engine::Scene> sceneWaitingFor(int n);
    void init();
    void choose(int n);
    void wait(int n);
    void stopWaiting();
    void switchTo(int n);

    std::array<engine::MenuItem*, 12> flags_{};
    int waiting_ = 0;
};
