// Tone and noise rendering.
#include "tools/assetc/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace assetc {
namespace {

// Renders one event at a time by adding its samples to a shared buffer, so events may overlap and
// come in any order. For each sample, renderEvent takes the level from envelope and the pitch or
// filter centre from glide, then makes either an oscillator value or filtered noise. Phases,
// filter memory and random state belong to a single call, so events don't affect each other.
constexpr double kTau = 6.283185307179586;

// Band-limited step correction, so square and saw waves do not alias into whistles.
double polyBlep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase runs from 0 to 1. The square is corrected at both edges, with p2 reaching 0 just where the
// pulse falls. Modulation acts only on the sine, which is also the result for an unlisted wave
// name.
double oscillator(const SoundEvent& e, double phase, double step, double modulation) {
    if (e.wave == "triangle") return 1.0 - 4.0 * std::fabs(phase - 0.5);
    if (e.wave == "saw") return 2.0 * phase - 1.0 - polyBlep(phase, step);
    if (e.wave == "square") {
        double p2 = std::fmod(phase + 1.0 - e.duty, 1.0);
        double v = phase < e.duty ? 1.0 : -1.0;
        return v + polyBlep(phase, step) - polyBlep(p2, step);
    }
    return std::sin(kTau * phase + modulation);
}

// The three parts multiply, so they may overlap in a short event. With dur 0.1 and release 0.02,
// the release factor at 0.09 s is 0.5.
double envelope(const SoundEvent& e, double t) {
    double a = e.attack > 0 && t < e.attack ? t / e.attack : 1.0;
    double d = e.decay > 0 && t > e.attack ? std::exp(-(t - e.attack) / e.decay) : 1.0;
    double r = e.release > 0 && t > e.dur - e.release ? std::max(0.0, (e.dur - t) / e.release) : 1.0;
    return a * d * r;
}

// Moves by equal ratios in equal times, as pitch is heard: 440 to 880 Hz passes about 622 Hz
// halfway.
double glide(const SoundEvent& e, double t) {
    if (e.to <= 0 || e.dur <= 0) return e.freq;
    return e.freq * std::pow(e.to / e.freq, std::clamp(t / e.dur, 0.0, 1.0));
}

// Topology-preserving state-variable filter: stays stable while its centre moves.
struct Filter {
    double ic1 = 0, ic2 = 0;
    double run(double x, double centre, double q, int rate, const std::string& kind) {
        // The tangent grows without bound towards half the sample rate, so the centre is capped at
        // 19845 Hz for a rate of 44100.
        double g = std::tan(M_PI * std::min(centre, rate * 0.45) / rate);
        double k = 1.0 / std::max(q, 0.1);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (kind == "low") return v2;
        if (kind == "high") return x - k * v1 - v2;
        return v1 * k;  // band, unity gain at the centre
    }
};

}  // namespace

void renderEvent(const SoundEvent& e, std::vector<float>& out, int rate, bool wrap) {
    if (out.empty() || e.dur <= 0) return;
    const long n = long(out.size());
    const long first = std::lround(e.at * rate);
    const long count = long(e.dur * rate);
    const double amplitude = std::pow(10.0, e.gain / 20.0);
    Random random(e.seed);
    Filter filter;
    double phase = 0, fmPhase = 0;
    double flutter = 1, flutterTarget = 1, flutterClock = 0;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap)
            at = ((at % n) + n) % n;
        else if (at < 0)
            continue;
        else if (at >= n)
            break;
        double t = double(i) / rate;
        double env = envelope(e, t);
        double f = glide(e, t);
        double v;
        if (e.kind == SoundEvent::Kind::Tone) {
            if (e.vibrato > 0) f *= std::pow(2.0, e.vibratoDepth / 12.0 * std::sin(kTau * e.vibrato * t));
            double step = f / rate;
            double modulation = 0;
            if (e.fmRatio > 0) {
                modulation = e.fmIndex * env * std::sin(kTau * fmPhase);
                fmPhase = std::fmod(fmPhase + step * e.fmRatio, 1.0);
            }
            v = oscillator(e, phase, step, modulation);
            // Adding up steps, rather than computing phase from time, keeps the wave continuous
            // while the pitch moves.
            phase = std::fmod(phase + step, 1.0);
        } else {
            double white = random.between(-1.0, 1.0);
            v = e.filter == "none" ? white : filter.run(white, f, e.q, rate, e.filter);
            if (e.grain > 0) {
                // A new random level every 1/grain s, eased towards, gives the rough flutter of
                // graphite on paper.
                flutterClock += e.grain / rate;
                if (flutterClock >= 1.0) {
                    flutterClock -= 1.0;
                    double r = random.uniform();
                    flutterTarget = r * r;
                }
                flutter += (flutterTarget - flutter) * std::min(1.0, e.grain * 4.0 / rate);
                // Flutter stays within 0 to 1, so a depth of 0.5 scales the noise between 0.5 and
                // 1.5.
                v *= 1.0 - e.grainDepth + e.grainDepth * flutter * 2.0;
            }
        }
        out[size_t(at)] += float(v * env * amplitude);
    }
}

}  // namespace assetc
