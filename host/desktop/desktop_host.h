// The desktop's host services: the device language from --lang or the locale, links opened with
// /usr/bin/xdg-open (argument vector, no shell, never waiting), and the settings warning drawn over the game.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/host.h"

namespace desktop {

// A locale such as "de_AT.UTF-8", "zh_Hant_TW" or "pt-BR" as one of the game's twelve codes, or
// nullopt when the game does not speak its language.
std::optional<std::string> spokenLanguageForLocale(const std::string& locale);
// The same, where anything the game does not speak gives "en".
std::string gameLanguageForLocale(const std::string& locale);
// A list of preferred locales (a browser's languages): the first the game speaks, else "en".
std::string gameLanguageForLocales(const std::vector<std::string>& locales);
// --lang takes a game code ("ge") as it is, else maps it as a locale ("de").
std::string gameLanguageForOption(const std::string& code);
// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG that is set; nullopt if none.
std::optional<std::string> localeFromEnvironment();

class DesktopHost : public engine::Host {
  public:
    // lang: the --lang value, or nullopt to follow the environment's locale.
    explicit DesktopHost(std::optional<std::string> lang);
    ~DesktopHost() override;

    std::optional<std::string> language() override;
    void openURL(const std::string& link) override;
    // About two seconds of "keep one activity on" over the running scene.
    void warnSettings() override;
    // From the system clock and time zone: the one place the game's days come from on the desktop.
    int today() override;

    // Collects link openers that have finished; the window loop calls it now and then.
    void reapChildren();
    bool hasChildren() const { return !children_.empty(); }

  private:
    std::optional<std::string> lang_;
    std::vector<pid_t> children_;
};

}  // namespace desktop
