// The picture loader: any bytes in place of a packaged PNG are decoded or refused, within bounds.
#include "engine/gfx/renderer.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::folder();
    engine::Image image;
    if (engine::decodeImage(fuzz::bytes(data, size), "fuzz.png", image)) {
        if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) __builtin_trap();
    }
    return 0;
}
