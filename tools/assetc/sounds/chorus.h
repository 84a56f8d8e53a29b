// Cheers said by a small crowd: several espeak-ng voices say the same words together, each at its
// own pitch and pace and a moment after the first, so the cheer sounds like children cheering
// together rather than one machine. The crowd and the sounds it says come from chorus.tsv.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "voice_rules/clip.h"

namespace assetc {

struct ChorusMember {
    std::string voice;  // espeak-ng voice with its variant
    int pitch = 50;
    int rate = 140;
    double lag = 0;  // seconds after the first voice
};

struct Chorus {
    std::vector<ChorusMember> members;
    std::set<std::string> sounds;  // the file names the crowd says

    bool says(const std::string& base) const { return !members.empty() && sounds.count(base); }
    std::string describe() const;  // every member, for the cache key
};

// Rows "voice VOICE PITCH RATE LAG-MS" and "sound NAME"; false if the file cannot be read.
bool readChorus(const std::string& path, Chorus& out);

// Adds `part` into `mix` from `lag` seconds on, scaled by `gain`; the mix grows as needed.
void mixIn(voice_rules::Clip& mix, const voice_rules::Clip& part, double lag, float gain);

}  // namespace assetc
