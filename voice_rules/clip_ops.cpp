// Clip levelling and trimming.
#include "voice_rules/clip_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace voice_rules {
namespace {

// The floor keeps log10 away from zero, so an all-zero clip reads as -180 dB instead of minus
// infinity.
double toDb(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }
double fromDb(double db) { return std::pow(10.0, db / 20.0); }

std::vector<double> framePowers(const Clip& clip) {
    // 20 ms is 441 samples at 22050 Hz. The lower bound of one sample keeps the loop moving at
    // very low rates.
    size_t frame = std::max<size_t>(1, size_t(clip.rate * 0.02));
    std::vector<double> powers;
    for (size_t at = 0; at < clip.samples.size(); at += frame) {
        size_t end = std::min(clip.samples.size(), at + frame);
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += double(clip.samples[i]) * clip.samples[i];
        // The last frame may be shorter, so each sum is divided by its own length.
        powers.push_back(sum / double(end - at));
    }
    return powers;
}

}  // namespace

double activeLoudnessDb(const Clip& clip) {
    std::vector<double> powers = framePowers(clip);
    if (powers.empty()) return -120.0;
    double loudest = *std::max_element(powers.begin(), powers.end());
    // Powers are compared, not amplitudes, so 1e-3 is 30 dB down. In pure silence the gate stays
    // at 1e-12, no frame passes and the result is -120.
    double gate = std::max(loudest * 1e-3, 1e-12);
    double sum = 0;
    int count = 0;
    for (double p : powers) {
        if (p >= gate) {
            sum += p;
            ++count;
        }
    }
    return count ? 10.0 * std::log10(std::max(sum / count, 1e-12)) : -120.0;
}

double peakDb(const Clip& clip) {
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

SoundSpan soundingSpan(const Clip& clip, double thresholdDb) {
    float threshold = float(fromDb(thresholdDb));
    SoundSpan span;
    const auto& s = clip.samples;
    auto loud = [&](float v) { return std::fabs(v) > threshold; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return span;
    auto last = std::find_if(s.rbegin(), s.rend(), loud);
    span.start = double(first - s.begin()) / clip.rate;
    // Counting from the reverse end puts the end just past the last loud sample: a single loud
    // sample at index 5 gives 5/rate to 6/rate. A found span is therefore never empty.
    span.end = double(s.rend() - last) / clip.rate;
    return span;
}

void trimSilence(Clip& clip, double keepBefore, double keepAfter) {
    // The threshold follows the clip's own peak so quiet and loud takes trim alike.
    double threshold = std::min(-45.0, peakDb(clip) - 40.0);
    // A peak of -20 dB gives a threshold of -60; from a peak of -5 dB upwards it stays at -45.
    SoundSpan span = soundingSpan(clip, threshold);
    if (span.end <= span.start) {
        clip.samples.clear();
        return;
    }
    // A voice starting 5 ms in with 10 ms to keep would begin before the clip, so both cuts are
    // held within its bounds.
    long first = std::max(0L, long((span.start - keepBefore) * clip.rate));
    long last = std::min(long(clip.samples.size()), long((span.end + keepAfter) * clip.rate));
    clip.samples = std::vector<float>(clip.samples.begin() + first, clip.samples.begin() + last);
}

void levelTo(Clip& clip, double loudnessDb, double peakLimitDb) {
    double gain = fromDb(loudnessDb - activeLoudnessDb(clip));
    double ceiling = fromDb(peakLimitDb);
    // Below the knee the gain is purely linear. Above it tanh starts with slope 1, so the curve
    // has no corner, and flattens towards the ceiling: with a -2 dB limit the ceiling is 0.794,
    // the knee 0.556, and 1.0 becomes about 0.783.
    double knee = ceiling * 0.7;
    for (float& s : clip.samples) {
        double v = s * gain;
        double a = std::fabs(v);
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        s = float(std::copysign(a, v));
    }
}

void fadeEdges(Clip& clip, double fadeIn, double fadeOut) {
    size_t n = clip.samples.size();
    size_t in = std::min(n, size_t(fadeIn * clip.rate));
    size_t out = std::min(n, size_t(fadeOut * clip.rate));
    // Both ramps start from zero, so the outermost samples become silent. In a clip shorter than
    // the two fades together, the overlapping samples are scaled twice.
    for (size_t i = 0; i < in; ++i) clip.samples[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) clip.samples[n - 1 - i] *= float(i) / float(out);
}

void prependSilence(Clip& clip, double seconds) {
    clip.samples.insert(clip.samples.begin(), size_t(seconds * clip.rate), 0.0f);
}

void upsampleTwice(Clip& clip) {
    constexpr int kTaps = 24;  // on each side
    const std::vector<float>& in = clip.samples;
    std::vector<float> out(in.size() * 2);
    double kernel[kTaps];
    for (int k = 0; k < kTaps; ++k) {
        double x = k + 0.5;  // the new samples sit halfway between the old ones
        // The window would reach zero at 24.5, just past the last tap at 23.5, so the cut-off sinc
        // ends without a step.
        double window = 0.5 + 0.5 * std::cos(M_PI * x / (kTaps + 0.5));
        kernel[k] = std::sin(M_PI * x) / (M_PI * x) * window;
    }
    const long n = long(in.size());
    for (long i = 0; i < n; ++i) {
        out[2 * i] = in[i];
        double sum = 0;
        for (int k = 0; k < kTaps; ++k) {
            long left = i - k, right = i + 1 + k;
            // Neighbours beyond either end count as zero.
            if (left >= 0) sum += kernel[k] * in[left];
            if (right < n) sum += kernel[k] * in[right];
        }
        out[2 * i + 1] = float(sum);
    }
    // The loop reads the old samples through a reference, so they are replaced only now, and the
    // rate doubles with them to keep the duration.
    clip.samples = std::move(out);
    clip.rate *= 2;
}

}  // namespace voice_rules
