// What the host application offers the game: the device language, opening links outside the game,
// and the settings warning. Android and the desktop each provide one.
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
};

// Offers nothing: no language, no links, no warning (a host method that is missing).
class NoHost : public Host {
  public:
    std::optional<std::string> language() override { return std::nullopt; }
    void openURL(const std::string&) override {}
    void warnSettings() override {}
};

}  // namespace engine
