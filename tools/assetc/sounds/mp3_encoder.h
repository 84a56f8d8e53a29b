// MP3 encoding with lame, written to a scratch file beside the target and renamed into place, so
// an interrupted build never leaves a half file that looks finished.
#pragma once

#include <string>

#include "voice_rules/clip.h"

namespace assetc {

struct Mp3Settings {
    int kbps = 96;  // constant bit rate keeps sizes predictable; the input must be 44.1 kHz
};

bool encodeMp3(const voice_rules::Clip& clip, const std::string& scratchWave, const std::string& target,
               const Mp3Settings& settings);

// Text that changes whenever the encoding would: part of every cache key.
std::string describe(const Mp3Settings& settings);

}  // namespace assetc
