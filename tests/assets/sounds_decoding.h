// Decodes packaged sounds the way the game does (SDL_mixer, dummy audio driver, 44.1 kHz mono) and
// measures them, for the sound checks.
#pragma once

#include <string>
#include <vector>

namespace sounds_check {

struct Decoded {
    bool ok = false;
    std::string error;
    std::vector<float> samples;  // 44.1 kHz mono, -1..1

    double seconds() const { return double(samples.size()) / 44100.0; }
};

Decoded decode(const std::string& file);  // a name under ${KOLIRAMA_ASSETS_DIR}/sounds, or a path
bool loadsAsMusic(const std::string& file);

std::string soundPath(const std::string& name);
std::vector<std::string> readLines(const std::string& path);  // one entry a line, '#' comments skipped
std::vector<std::string> synthesisedNames();                  // every "sound NAME" of the recipes

// Level of the sounding part: mean power of the 20 ms frames within 30 dB of the loudest.
double loudnessDb(const std::vector<float>& s);
double peakDb(const std::vector<float>& s);
struct Span {
    double start = 0, end = 0;  // first and last sample above -45 dB, seconds
};
Span soundingSpan(const std::vector<float>& s);
// The longest stretch below -45 dB between the first and the last sound, seconds.
double longestPause(const std::vector<float>& s);

}  // namespace sounds_check
