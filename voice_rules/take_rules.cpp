// The checks of a take and of a line's timing.
#include "voice_rules/take_rules.h"

#include <algorithm>
#include <cmath>

namespace voice_rules {

namespace {

// The longest run of silence between the first and the last moment of voice, in seconds.
double longestPause(const Clip& clip) {
    // This is the threshold trimSilence uses, so trimming and pause detection agree on what is
    // silent.
    const double threshold = std::pow(10.0, std::min(kSilenceDb, peakDb(clip) - 40.0) / 20.0);
    const size_t frame = std::max<size_t>(1, size_t(clip.rate * 0.02));
    size_t quiet = 0, longest = 0;
    for (size_t at = 0; at < clip.samples.size(); at += frame) {
        const size_t end = std::min(clip.samples.size(), at + frame);
        const bool silent = std::all_of(clip.samples.begin() + long(at), clip.samples.begin() + long(end),
                                        [&](float s) { return std::fabs(s) <= threshold; });
        // One sample above the threshold ends the run, so a pause is counted in wholly silent
        // frames and can measure slightly shorter than it is.
        quiet = silent ? quiet + (end - at) : 0;
        longest = std::max(longest, quiet);
    }
    return double(longest) / clip.rate;
}

bool clipped(const Clip& clip) {
    const size_t full = size_t(std::count_if(clip.samples.begin(), clip.samples.end(),
                                             [](float s) { return std::fabs(s) >= 32766.0f / 32768.0f; }));
    // One second at 44100 Hz needs 45 full-scale samples to count as clipped. The minimum of three
    // stops one or two stray peaks from condemning a very short clip.
    return full > 2 && double(full) > kClippedShare * double(clip.samples.size());
}

}  // namespace

const char* describe(Fault fault) {
    switch (fault) {
        case Fault::none:
            return "fits";
        case Fault::silent:
            return "holds no voice";
        case Fault::quiet:
            return "is too quiet: record it closer to the microphone";
        case Fault::clipped:
            return "is clipped: record it further from the microphone";
        case Fault::longPause:
            return "has a long pause inside";
        case Fault::tooShort:
            return "is too short to hear";
        case Fault::tooLong:
            return "is too long for its place";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

bool trimAndLevel(Clip& clip) {
    trimSilence(clip);
    // trimSilence empties a clip with nothing above its threshold, so there is no voice left to
    // level.
    if (clip.samples.empty()) return false;
    levelTo(clip, kLoudnessDb, kPeakDb);
    return true;
}

Fault prepareTake(Clip& clip) {
    // The level checks run on the raw recording, because levelling would change the very values
    // they measure. This one looks at the peak, the later one at mean power: a take peaking at -30
    // dB but averaging -50 passes here and is refused as quiet.
    if (clip.samples.empty() || peakDb(clip) < kSilenceDb) return Fault::silent;
    if (clipped(clip)) return Fault::clipped;
    if (activeLoudnessDb(clip) < kQuietestDb) return Fault::quiet;
    // Work goes on in a copy, so a long pause found after trimming still leaves the caller's clip
    // untouched.
    Clip trimmed = clip;
    trimSilence(trimmed);
    if (trimmed.samples.empty()) return Fault::silent;
    if (longestPause(trimmed) > kLongestPause) return Fault::longPause;
    levelTo(trimmed, kLoudnessDb, kPeakDb);
    clip = std::move(trimmed);
    return Fault::none;
}

void finishLine(Clip& clip, double lead) {
    if (lead > 0) prependSilence(clip, lead);
    fadeEdges(clip, kFadeIn, kFadeOut);
}

Fault timingFault(double start, double end, double nextAt) {
    if (end - start < kShortestVoice - 1e-6) return Fault::tooShort;
    // With the next sound at 2.0 the voice must end by 1.95; with nothing following, by 5.4. The
    // 1e-6 slack in both tests keeps rounding from refusing a voice that fits exactly.
    const double limit = nextAt > 0 ? nextAt - kGapBeforeNext : kLongestLine;
    if (end > limit + 1e-6) return Fault::tooLong;
    return Fault::none;
}

}  // namespace voice_rules
