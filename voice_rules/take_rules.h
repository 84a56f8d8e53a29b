// The rules every spoken line keeps, in the build and in the parents' recorder, so a person's
// recording fits the game exactly as a synthesised one does: its voice starts at once, every line
// is as loud as every other, and it is over before the sound that follows it.
//
// A person's take is checked before it is used: nothing heard, a take too quiet to level without
// bringing up the room's noise, one clipped by the microphone or one with a long pause inside
// (a child takes the pause for the end) is refused, not repaired.
#pragma once

#include <string>

#include "voice_rules/clip.h"
#include "voice_rules/clip_ops.h"

namespace voice_rules {

constexpr int kRate = 44100;             // every packaged voice and every kept take
constexpr double kLoudnessDb = -20.0;    // every voice clip, in every language; leaves room for a
                                         // voice, an effect and the music at once
constexpr double kPeakDb = -2.0;         // the limiter's ceiling
constexpr double kSilenceDb = -45.0;     // below this a moment counts as silent
constexpr double kGapBeforeNext = 0.05;  // a line ends at least this long before the sound after it
constexpr double kShortestVoice = 0.3;   // a three-year-old needs this much of a letter to catch it
constexpr double kLongestLine = 5.4;     // no voice lasts longer: a question asked again after ten
                                         // quiet seconds never meets one still speaking
constexpr double kQuietestDb = -45.0;    // a take's voice quieter than this is mostly noise
constexpr double kLongestPause = 0.8;    // silence inside a line
constexpr double kClippedShare = 0.001;  // of a take's samples at full scale: the microphone clipped
constexpr double kFadeIn = 0.004, kFadeOut = 0.02;

enum class Fault { none, silent, quiet, clipped, longPause, tooShort, tooLong };

// What the fault is, in a few plain words for a build message ("holds no voice").
const char* describe(Fault fault);

// Cuts the silence around a clip and brings it to the loudness of every voice; false when
// nothing is left.
bool trimAndLevel(Clip& clip);

// A person's take, made ready as the build makes every line: checked as it was recorded, trimmed
// and levelled. A refused take is left as it was.
Fault prepareTake(Clip& clip);

// The last step of every line: the pause its place leaves before the voice (where a question
// starts together with its asked word), and short fades so it does not click.
void finishLine(Clip& clip, double lead);

// Whether a voice from `start` to `end` seconds fits its place: long enough to catch, and over
// before `nextAt`, where the next sound starts (0: nothing follows it).
Fault timingFault(double start, double end, double nextAt);

}  // namespace voice_rules
