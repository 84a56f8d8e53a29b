// The picture loader: any bytes in place of a packaged PNG are decoded or refused, within bounds,
// as RGBA and, where the file says it holds palette indices, as those.
#include <algorithm>

#include "engine/gfx/png.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/uniform_blocks.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::folder();
    const std::string bytes = fuzz::bytes(data, size);
    engine::Image image;
    if (engine::decodeImage(bytes, "fuzz.png", image)) {
        if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) __builtin_trap();
        // Its blocks of one colour come out the same whether made from the whole picture or from
        // bands of rows, as the GPU renderer makes them.
        const auto whole = engine::UniformBlocks::of(image);
        engine::UniformBlocks::Builder banded(image.width, image.height);
        const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
        for (int y = 0; y < image.height; y += 3)
            banded.addRows(image.rgba.data() + y * stride, std::min(3, image.height - y), stride);
        const auto bands = banded.finish();
        if (!whole || !bands) __builtin_trap();
        constexpr int b = engine::UniformBlocks::kBlock;
        for (int y = 0; y < image.height; y += b)
            for (int x = 0; x < image.width; x += b)
                if (whole->colourOf({x, y, 1, 1}) != bands->colourOf({x, y, 1, 1})) __builtin_trap();
    }
    engine::PngReader reader;
    engine::PalettedImage paletted;
    if (reader.open(bytes, "fuzz.png") && reader.paletted() && reader.readPaletted(paletted)) {
        if (paletted.indices.size() != static_cast<std::size_t>(paletted.width) * paletted.height)
            __builtin_trap();
    }
    return 0;
}
