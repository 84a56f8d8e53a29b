// Which sound names can be played: a name must be non-empty and name a file in the asset folder
// "sounds/". A name that cannot be played is logged the first time only (some are asked for
// every time a child taps).
#pragma once

#include <optional>
#include <set>
#include <string>

namespace engine {

class SoundNames {
  public:
    // True when the name can be played (else logged once per name).
    bool playable(const std::string& name);
    // The file's bytes, or nullopt (logged once per name).
    std::optional<std::string> read(const std::string& name);
    // Logs once per name that the file exists but could not be used.
    void unusable(const std::string& name, const std::string& why);

  private:
    std::set<std::string> reported_;
};

}  // namespace engine
