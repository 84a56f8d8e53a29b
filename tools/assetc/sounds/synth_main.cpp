// kolirama_synth: renders every sound of one recipe file (effects, jingles, the theme) to MP3,
// or to WAV where the file name says so.
//
// After the events are summed, an optional echo adds room, the sound is levelled to its
// loudness with the peak limit, and edges are faded so nothing clicks. A looping piece gets no
// fades: it is rendered round a circle, echo included, so its end runs straight into its start.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetc/common/files.h"
#include "tools/assetc/sounds/mp3_encoder.h"
#include "tools/assetc/sounds/recipe.h"
#include "tools/assetc/sounds/synth.h"
#include "voice_rules/clip_ops.h"

namespace fs = std::filesystem;
using namespace assetc;
using namespace voice_rules;

namespace {

void addEcho(std::vector<float>& s, int rate, double delay, double feedback, bool loop) {
    const size_t d = size_t(delay * rate);
    if (d == 0 || d >= s.size()) return;
    const std::vector<float> dry = s;
    // Round a loop the echo of the end lands on the start; a few turns settle it.
    for (int turn = 0; turn < (loop ? 4 : 1); ++turn) {
        for (size_t i = 0; i < s.size(); ++i) {
            float back = i >= d ? s[i - d] : (loop ? s[s.size() + i - d] : 0.0f);
            s[i] = dry[i] + float(feedback) * back;
        }
    }
}

bool make(const Recipe& r, const std::string& outDir) {
    Clip clip;
    clip.rate = r.rate;
    clip.samples.assign(size_t(std::ceil(r.seconds() * r.rate)), 0.0f);
    for (const SoundEvent& e : r.events) renderEvent(e, clip.samples, r.rate, r.loop);
    if (r.echo > 0) addEcho(clip.samples, r.rate, r.echo, r.feedback, r.loop);
    if (activeLoudnessDb(clip) < -100) {
        std::fprintf(stderr, "error: %s is silent\n", r.name.c_str());
        return false;
    }
    levelTo(clip, r.loudness, r.peak);
    if (!r.loop) fadeEdges(clip, r.fadeIn, r.fadeOut);

    std::string target = outDir + "/" + r.name;
    bool ok;
    if (r.name.size() > 4 && r.name.compare(r.name.size() - 4, 4, ".wav") == 0) {
        const std::string partial = scratchPathFor(target).string();
        ok = writeWave(partial, clip);
        std::error_code ec;
        if (ok) fs::rename(partial, target, ec);
        ok = ok && !ec;
    } else {
        ok = encodeMp3(clip, scratchPathFor(target).string() + ".wav", target, Mp3Settings{r.kbps});
    }
    std::printf("%-20s %6.2f s  loudness %6.1f dB  peak %5.1f dB\n", r.name.c_str(), clip.seconds(),
                activeLoudnessDb(clip), peakDb(clip));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string recipePath, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--recipe")
            recipePath = argv[i + 1];
        else if (k == "--out")
            outDir = argv[i + 1];
    }
    if (recipePath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: kolirama_synth --recipe FILE.snd --out DIR\n");
        return 2;
    }
    std::vector<Recipe> recipes;
    bool ok = readRecipes(recipePath, recipes);
    fs::create_directories(outDir);
    for (const Recipe& r : recipes) ok = make(r, outDir) && ok;
    return ok ? 0 : 1;
}
