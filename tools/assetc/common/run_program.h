// Runs an outside program (espeak-ng, lame, fontTools) from an argument vector, never through a
// shell, so the words of a voice line or a path can hold any character without changing what runs.
#pragma once

#include <string>
#include <vector>

namespace assetc {

// Waits for the program; returns true when it exited with status 0. Its standard output is
// discarded; its error output goes to ours so failures show in the build log.
bool runProgram(const std::vector<std::string>& argv);

}  // namespace assetc
