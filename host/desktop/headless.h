// The headless driver: the real game on the null renderer, recording audio, a seeded random
// source and a virtual clock of exact 1/60 s frames, played from a script, written as a trace
// (JSON Lines). The same arguments and script give the same trace, byte for byte.
#pragma once

#include <iosfwd>

#include "host/desktop/options.h"

namespace desktop {

// Runs one headless session; problems go to `errors`. Returns the exit status: 0 done, 1 a file
// could not be read or written, 2 a bad script line ("script line N: ..."), 128 + the signal's
// number when SIGTERM or SIGINT stopped the run (its trace still ends with "frames" and "exit").
int runHeadless(const Options& options, std::ostream& errors);

}  // namespace desktop
