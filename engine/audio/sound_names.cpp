// The once-per-name check of sound names shared by both audio backends.
#include "engine/audio/sound_names.h"

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

bool SoundNames::playable(const std::string& name) {
    if (name.empty()) {
        if (reported_.insert(name).second) warn("a sound without a name was asked for; nothing plays");
        return false;
    }
    if (assetExists("sounds", name)) return true;
    if (reported_.insert(name).second) warn("no such sound: %s; nothing plays", name.c_str());
    return false;
}

std::optional<std::string> SoundNames::read(const std::string& name) {
    if (!playable(name)) return std::nullopt;
    auto bytes = readAsset("sounds", name);
    if (!bytes) unusable(name, "the file cannot be read");
    return bytes;
}

void SoundNames::unusable(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) warn("cannot play the sound %s: %s", name.c_str(), why.c_str());
}

}  // namespace engine
