// MP3 encoding through lame.
#include "tools/assetc/sounds/mp3_encoder.h"

#include <cstdio>
#include <filesystem>

#include "tools/assetc/common/files.h"
#include "tools/assetc/common/run_program.h"

namespace assetc {

// Turns a clip into a constant-bit-rate mono MP3 in three stages: a scratch WAV, an encode by lame
// into a scratch path derived from the target, then a rename to the target. A failed WAV write
// stops before lame runs. The scratch WAV is deleted whether or not lame succeeds.
bool encodeMp3(const voice_rules::Clip& clip, const std::string& scratchWave, const std::string& target,
               const Mp3Settings& settings) {
    if (!voice_rules::writeWave(scratchWave, clip)) {
        std::fprintf(stderr, "cannot write %s\n", scratchWave.c_str());
        return false;
    }
    const std::string partial = scratchPathFor(target).string();
    bool ok = runProgram({"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", std::to_string(settings.kbps),
                          "--cbr", "--resample", "44.1", scratchWave, partial});
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, target, ec);
    std::filesystem::remove(scratchWave, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        std::fprintf(stderr, "lame could not make %s\n", target.c_str());
        return false;
    }
    return true;
}

// The other lame flags are fixed in encodeMp3, so changing one there must change this text too.
std::string describe(const Mp3Settings& settings) { return "lame cbr mono " + std::to_string(settings.kbps); }

}  // namespace assetc
