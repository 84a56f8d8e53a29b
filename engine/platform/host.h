// What the host application offers the game: the device language, opening links outside the game,
// the settings warning, and whether the files the game asks for are on the device yet. Android, the
// desktop and the web page each provide one.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Host {
  public:
    virtual ~Host() = default;
    // The device language as one of the game's language codes; nullopt when the host cannot say.
    virtual std::optional<std::string> language() = 0;
    // Opens a link (store page, web page, mail) outside the game; never blocks the game.
    virtual void openURL(const std::string& link) = 0;
    // Shows the host's warning that at least one activity must stay on.
    virtual void warnSettings() = 0;
    // Today as days since 1 January 1970 in the device's local time; 0 when the host cannot say.
    virtual int today() { return 0; }

    // Files a host may still be fetching (a web page fetches them while the game runs, starting on
    // the first ask): `coming` until they came (`here`) or could not come (`missing`: no network).
    // Every other host has them all.
    enum class Files { here, coming, missing };
    // The pictures, sounds and fonts beyond the game's first screen.
    virtual Files gameFiles() { return Files::here; }
    // The voices of a language (one of the game's language codes).
    virtual Files languageFiles(const std::string&) { return Files::here; }
};

// Offers nothing: no language, no links, no warning (a host method that is missing).
class NoHost : public Host {
  public:
    std::optional<std::string> language() override { return std::nullopt; }
    void openURL(const std::string&) override {}
    void warnSettings() override {}
};

}  // namespace engine
