// The pixels that change from one frame to the next, for screenshots of consecutive frames:
//
//   bench_changed_pixels FRAME1.png FRAME2.png ...
//
// prints the frames compared and the pixels per frame that differ from the frame before, beside
// which the trace's painted pixels per drawn frame show how much of the painting was needed.
#include <cstdio>

#include "engine/gfx/renderer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FRAME1.png FRAME2.png ...\n", argv[0]);
        return 2;
    }
    engine::Image last, next;
    if (!engine::loadImage(argv[1], last)) return 1;
    long long changed = 0, changedFrames = 0;
    for (int i = 2; i < argc; ++i) {
        if (!engine::loadImage(argv[i], next)) return 1;
        if (next.width != last.width || next.height != last.height) {
            std::fprintf(stderr, "%s: not the size of the frame before\n", argv[i]);
            return 1;
        }
        long long here = 0;
        for (std::size_t p = 0; p < next.rgba.size(); p += 4)
            here += next.rgba[p] != last.rgba[p] || next.rgba[p + 1] != last.rgba[p + 1] ||
                    next.rgba[p + 2] != last.rgba[p + 2];
        changed += here;
        changedFrames += here > 0;
        std::swap(last, next);
    }
    const int pairs = argc - 2;
    std::printf(
        "%d frames after the first: %lld changed, %.0f pixels changed per frame, %.0f per changed frame\n",
        pairs, changedFrames, double(changed) / pairs,
        changedFrames ? double(changed) / double(changedFrames) : 0.0);
    return 0;
}
