// What every packaged clip goes through: silence trimming, loudness measurement and levelling,
// a soft limiter so nothing clips, and short fades so no clip starts or stops with a click.
#pragma once

#include "voice_rules/clip.h"

namespace voice_rules {

// Loudness of the sounding part: mean power of the 20 ms frames within 30 dB of the loudest one,
// in dB against full scale. Pauses between words do not make a clip count as quieter.
double activeLoudnessDb(const Clip& clip);
double peakDb(const Clip& clip);

struct SoundSpan {
    double start = 0;  // first and last moment above the silence threshold, seconds
    double end = 0;
};
SoundSpan soundingSpan(const Clip& clip, double thresholdDb = -45.0);

// Cuts leading and trailing silence, keeping a short breath before and after.
void trimSilence(Clip& clip, double keepBefore = 0.01, double keepAfter = 0.03);

// Scales to the target loudness, then bends peaks above the knee smoothly below full scale.
void levelTo(Clip& clip, double loudnessDb, double peakLimitDb = -1.0);

void fadeEdges(Clip& clip, double fadeIn, double fadeOut);
void prependSilence(Clip& clip, double seconds);

// Doubles the sample rate (windowed-sinc interpolation). espeak-ng speaks at 22,050 Hz, but MP3 at
// that rate does not keep its timing when decoded: the start moves by 50 ms.
void upsampleTwice(Clip& clip);

}  // namespace voice_rules
