// Mono 16-bit PCM WAV files: what espeak-ng writes, what lame reads and what "button.wav" ships as.
#pragma once

#include <string>
#include <vector>

namespace assetc {

struct Clip {
    int rate = 22050;
    std::vector<float> samples;  // -1..1

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// Reads the first channel of a PCM16 WAV file; false (and a message in error) if it is not one.
bool readWave(const std::string& path, Clip& clip, std::string& error);
bool writeWave(const std::string& path, const Clip& clip);

}  // namespace assetc
