// Recipes of the synthesised sounds, a small line-based text format (assets/src/sounds/*.snd):
//
//   sound NAME [length=s] [loudness=dB] [tempo=bpm beats=n loop=1] [echo=s feedback=x] ...
//     tone  at=s dur=s wave=sine freq=Hz to=Hz attack=s decay=s release=s gain=dB ...
//     noise at=s dur=s filter=band freq=Hz to=Hz q=x grain=Hz graindepth=x ...
//     repeat n=4 every=s [jitter=s pitch=st vary=dB step=st fade=dB] : tone|noise ...
//     scatter n=40 from=s to=s [pitch=st vary=dB] : tone|noise ...
//     instrument NAME : tone|noise ...          (a template for play; dur= fixes every hit's length)
//     pattern NAME step=beats                  followed by lines "| C5 E5*2 . C4+E4+G4 x |"
//     play INSTRUMENT PATTERN at=beats [repeat=n transpose=st gain=dB legato=x]
//   end
//
// Pattern tokens: a note (C5, F#4, Bb3), a chord (C4+E4+G4), x (the instrument's own pitch),
// . (rest); "*n" makes a token last n steps. Bars "|" only help the reader.
#pragma once

#include <string>
#include <vector>

#include "tools/assetc/sounds/synth.h"

namespace assetc {

struct Recipe {
    std::string name;  // output file, e.g. "magic.mp3" or "button.wav"
    int line = 0;
    int rate = 44100;   // fixed: MP3 keeps its timing exactly at this rate
    double length = 0;  // seconds; 0 = until the last event has died away
    double tempo = 120, beats = 0;
    bool loop = false;  // rendered round a circle: the end joins the start
    double loudness = -20, peak = -1;
    int kbps = 96;
    double fadeIn = 0.002, fadeOut = 0.01;
    double echo = 0, feedback = 0.3;
    std::vector<SoundEvent> events;

    double seconds() const;
};

// Reads every recipe of a file. Mistakes are logged with their line number; the sound is still
// made from what could be read. Returns false if there was any mistake.
bool readRecipes(const std::string& path, std::vector<Recipe>& recipes);

}  // namespace assetc
