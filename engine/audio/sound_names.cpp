// The once-per-name check of sound names shared by both audio backends.
#include "engine/audio/sound_names.h"

#include <sys/stat.h>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

std::optional<std::string> SoundNames::file(const std::string& name) {
    if (name.empty()) {
        if (reported_.insert(name).second) warn("a sound without a name was asked for; nothing plays");
        return std::nullopt;
    }
    const auto path = assetPath("sounds", name);
    struct stat info {};
    if (path && ::stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
    if (reported_.insert(name).second) warn("no such sound: %s; nothing plays", name.c_str());
    return std::nullopt;
}

void SoundNames::unusable(const std::string& name, const std::string& why) {
    if (reported_.insert(name).second) warn("cannot play the sound %s: %s", name.c_str(), why.c_str());
}

}  // namespace engine
