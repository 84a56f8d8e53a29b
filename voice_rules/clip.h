// A voice clip as the voice tool and the parents' recorder handle it: mono samples at a rate, and
// the mono 16-bit PCM WAV files they are kept in (what espeak-ng writes, what lame reads, what
// "button.wav" ships as and what a parent's recording is saved as).
#pragma once

#include <string>
#include <vector>

namespace voice_rules {

struct Clip {
    int rate = 22050;
    std::vector<float> samples;  // -1..1

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// The first channel of a PCM16 WAV file held in `bytes`; false (and a message in error) if it is
// not one.
bool parseWave(const std::string& bytes, Clip& clip, std::string& error);
// The clip as a mono PCM16 WAV file.
std::string waveBytes(const Clip& clip);

bool readWave(const std::string& path, Clip& clip, std::string& error);
bool writeWave(const std::string& path, const Clip& clip);

}  // namespace voice_rules
