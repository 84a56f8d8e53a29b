// Our small synthesiser: every effect, jingle and the theme is a sum of tone and noise events.
// A tone is an oscillator (sine, triangle, square, saw, optionally frequency-modulated for bells)
// gliding between two pitches; a noise is filtered white noise, optionally roughened into grain
// (pencil scratches, paper). Both share one envelope: a linear attack, an optional exponential
// decay and a linear release at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetc {

struct SoundEvent {
    enum class Kind { Tone, Noise };
    Kind kind = Kind::Tone;
    double at = 0;                                     // start, seconds
    double dur = 0.1;                                  // length, seconds
    double gain = 0;                                   // dB
    double attack = 0.005, decay = 0, release = 0.02;  // seconds; decay 0 = holds
    double freq = 440;                                 // tone pitch, or the noise filter's centre (Hz)
    double to = 0;  // pitch or centre at the end (exponential glide), 0 = no glide
    // tone
    std::string wave = "sine";             // sine, triangle, square, saw
    double duty = 0.5;                     // square pulse width
    double vibrato = 0, vibratoDepth = 0;  // Hz, semitones
    double fmRatio = 0, fmIndex = 0;       // bell-like phase modulation, fading with the envelope
    // noise
    std::string filter = "band";  // band, low, high, none
    double q = 1;
    double grain = 0, grainDepth = 0;  // rate (Hz) and depth (0..1) of the rough amplitude flutter
    uint32_t seed = 1;
};

// Adds the event into out (rate samples a second). With wrap, what runs past the end continues
// at the start, so a looping piece joins itself without a seam; otherwise it is cut.
void renderEvent(const SoundEvent& event, std::vector<float>& out, int rate, bool wrap);

// Small deterministic random numbers, the same on every machine.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0) state_ = 1;
    }
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }  // 0..1
    double between(double a, double b) { return a + (b - a) * uniform(); }

  private:
    uint32_t state_;
};

}  // namespace assetc
