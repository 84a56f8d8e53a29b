// Sound decoding and measuring for the sound checks.
#include "sounds_decoding.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sounds_check {
namespace {

// The lambda runs on the first call and its result is kept, so a failed opening is not tried
// again. The driver variable must be set before SDL_Init, which reads it to choose the audio
// driver. The 44100 Hz mono format fixed here is what the 44100 and 882 constants below count on.
bool openMixer() {
    static const bool opened = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_MP3);
        return Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
    }();
    return opened;
}

// A bare name such as "pop.mp3" is looked up in the sounds folder; anything with a slash is used
// as the path it is.
std::string resolve(const std::string& file) {
    return file.find('/') == std::string::npos ? soundPath(file) : file;
}

}  // namespace

std::string soundPath(const std::string& name) {
    return std::string(KOLIRAMA_ASSETS_DIR) + "/sounds/" + name;
}

Decoded decode(const std::string& file) {
    Decoded d;
    if (!openMixer()) {
        d.error = std::string("audio did not open: ") + SDL_GetError();
        return d;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(resolve(file).c_str());
    if (!chunk) {
        d.error = Mix_GetError();
        return d;
    }
    // Mix_LoadWAV has already converted the sound to the opened format, so the buffer holds signed
    // 16-bit mono. alen counts bytes, hence the halving.
    const Sint16* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
    d.samples.reserve(chunk->alen / 2);
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) d.samples.push_back(pcm[i] / 32768.0f);
    Mix_FreeChunk(chunk);
    d.ok = !d.samples.empty();
    if (!d.ok) d.error = "no samples";
    return d;
}

bool loadsAsMusic(const std::string& file) {
    if (!openMixer()) return false;
    Mix_Music* music = Mix_LoadMUS(resolve(file).c_str());
    if (music) Mix_FreeMusic(music);
    return music != nullptr;
}

// A file that cannot be opened gives an empty list. Line ends are trimmed first, so a line of only
// spaces or "\r" counts as empty.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> synthesisedNames() {
    std::vector<std::string> names;
    std::string dir = std::string(KOLIRAMA_SOURCE_DIR) + "/assets/src/sounds";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".snd") continue;
        for (const std::string& line : readLines(entry.path().string())) {
            if (line.rfind("sound ", 0) != 0) continue;
            std::string rest = line.substr(6);
            // "sound pop 0.2" gives "pop"; with no second space the whole rest is the name.
            // Repeats are kept, so a caller can count them.
            names.push_back(rest.substr(0, rest.find(' ')));
        }
    }
    return names;
}

double loudnessDb(const std::vector<float>& s) {
    const size_t frame = 882;
    std::vector<double> powers;
    for (size_t at = 0; at < s.size(); at += frame) {
        size_t end = std::min(s.size(), at + frame);
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += double(s[i]) * s[i];
        powers.push_back(sum / double(end - at));
    }
    if (powers.empty()) return -120;
    // 1e-3 in power is 30 dB: with a loudest frame of 0.1, frames under 0.0001 are left out, so
    // pauses do not lower the level. In pure silence the gate is 0, and p > 0 keeps log10 from
    // getting zero.
    double gate = *std::max_element(powers.begin(), powers.end()) * 1e-3;
    double sum = 0;
    int n = 0;
    for (double p : powers)
        if (p >= gate && p > 0) sum += p, ++n;
    return n ? 10 * std::log10(sum / n) : -120;
}

double peakDb(const std::vector<float>& s) {
    // The tiny floor makes empty or silent input -180 dB instead of minus infinity.
    float peak = 1e-9f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return 20 * std::log10(peak);
}

Span soundingSpan(const std::vector<float>& s) {
    const float threshold = std::pow(10.0f, -45.0f / 20.0f);
    Span span;
    auto loud = [&](float v) { return std::fabs(v) > threshold; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return span;
    auto last = std::find_if(s.rbegin(), s.rend(), loud);
    span.start = double(first - s.begin()) / 44100.0;
    // The reverse iterator gives the index just past the last loud sample, so the end is
    // exclusive.
    span.end = double(s.rend() - last) / 44100.0;
    return span;
}

double longestPause(const std::vector<float>& s) {
    const float threshold = std::pow(10.0f, -45.0f / 20.0f);
    Span span = soundingSpan(s);
    size_t quietSince = 0, longest = 0;
    bool quiet = false;
    // Staying inside the span leaves out leading and trailing silence; without any loud sample the
    // span is 0 to 0 and the result is 0.
    for (size_t i = size_t(span.start * 44100.0); i < size_t(span.end * 44100.0) && i < s.size(); ++i) {
        if (std::fabs(s[i]) > threshold) {
            quiet = false;
        } else if (!quiet) {
            quiet = true;
            quietSince = i;
        } else {
            longest = std::max(longest, i - quietSince);
        }
    }
    return double(longest) / 44100.0;
}

}  // namespace sounds_check
