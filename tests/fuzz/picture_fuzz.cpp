// The picture loader: any bytes in place of a packaged PNG are decoded or refused, within bounds,
// as RGBA and, where the file says it holds palette indices, as those.
#include "engine/gfx/png.h"
#include "engine/gfx/renderer.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::folder();
    const std::string bytes = fuzz::bytes(data, size);
    engine::Image image;
    if (engine::decodeImage(bytes, "fuzz.png", image)) {
        if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) __builtin_trap();
    }
    engine::PngReader reader;
    engine::PalettedImage paletted;
    if (reader.open(bytes, "fuzz.png") && reader.paletted() && reader.readPaletted(paletted)) {
        if (paletted.indices.size() != static_cast<std::size_t>(paletted.width) * paletted.height)
            __builtin_trap();
    }
    return 0;
}
