// PNG reading and writing through libpng (palettes made by libimagequant), and the pixel helpers
// the packer needs.
#include "tools/assetc/pictures/image.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/assetc/common/files.h"

namespace pictures {

namespace {

// Moves pictures between PNG files and RGBA pixels in memory, and finds, cuts out and copies parts
// of those pixels. Both writers hand a function to writeAtomically, which opens a scratch file,
// lets the function write header and rows, and renames the file over the target. The packaged
// writer tries a palette first and falls back to full colour when reduceColours gives nothing. The
// file handle closes when its File pointer is reset or destroyed.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Writes the PNG that `encode` describes to a scratch file and moves it into place, so a build
// stopped halfway never leaves a broken picture.
template <class Encode>
bool writeAtomically(const std::filesystem::path& path, Encode encode) {
    const std::filesystem::path tmp = assetc::scratchPathFor(path);
    File file(std::fopen(tmp.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "pictures: cannot write %s\n", tmp.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below, those inside encode included, jumps back to here with a
    // nonzero value. The jump skips destructors, so encode must not hold objects that need one
    // while it calls libpng.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "pictures: PNG encoding failed for %s\n", path.c_str());
        file.reset();
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    png_init_io(png, file.get());
    encode(png, info);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes; it has to come before the rename, or an incomplete file
    // could take the target's place.
    file.reset();
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "pictures: cannot move %s into place: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Entry i of colours and entry i of alphas describe the same colour, and a pixel's index picks
// both. With at most 256 entries an index fits a byte.
struct Palette {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::vector<uint8_t> indices;  // one a pixel, rows top to bottom
};

// The picture on a palette of at most 256 colours, or nothing when that would show: libimagequant
// keeps a picture only above quality 90 (of 100) and is refused below it.
std::optional<Palette> reduceColours(const Image& image) {
    std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    liq_set_quality(attr.get(), 90, 100);
    // Lower speeds take longer and find a better palette.
    liq_set_speed(attr.get(), 3);
    // libimagequant reads the caller's pixels in place instead of copying them, so the image must
    // outlive input. The final 0 selects the default gamma.
    std::unique_ptr<liq_image, void (*)(liq_image*)> input(
        liq_image_create_rgba(attr.get(), image.rgba.data(), image.width, image.height, 0),
        liq_image_destroy);
    liq_result* raw = nullptr;
    if (!input || liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK) {
        return std::nullopt;
    }
    std::unique_ptr<liq_result, void (*)(liq_result*)> result(raw, liq_result_destroy);
    // Flat colours with soft edges: dithering would only sprinkle the edges.
    liq_set_dithering_level(result.get(), 0);
    Palette out;
    out.indices.resize(static_cast<size_t>(image.width) * image.height);
    if (liq_write_remapped_image(result.get(), input.get(), out.indices.data(), out.indices.size()) !=
        LIQ_OK) {
        return std::nullopt;
    }
    // Fetched after the remapping, which may still adjust the palette. It belongs to result, so
    // its entries are copied out before result is freed.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        out.colours.push_back({c.r, c.g, c.b});
        out.alphas.push_back(c.a);
    }
    return out;
}

}  // namespace

bool writePng(const std::filesystem::path& path, const Image& image, int compression) {
    return writeAtomically(path, [&](png_structp png, png_infop info) {
        png_set_compression_level(png, compression);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            // The cast only satisfies the parameter type; libpng does not change the row.
            png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
        }
    });
}

bool writePackagedPng(const std::filesystem::path& path, const Image& image) {
    const auto palette = reduceColours(image);
    if (!palette) {
        return writePng(path, image);
    }
    return writeAtomically(path, [&](png_structp png, png_infop info) {
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette->colours.data(), static_cast<int>(palette->colours.size()));
        // Gives each palette entry its alpha, so soft edges survive without a full alpha channel.
        // Like the palette, it must be set before png_write_info writes the header chunks.
        png_set_tRNS(png, info, palette->alphas.data(), static_cast<int>(palette->alphas.size()), nullptr);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            png_write_row(png,
                          const_cast<png_bytep>(&palette->indices[static_cast<size_t>(y) * image.width]));
        }
    });
}

std::optional<Image> readPng(const std::filesystem::path& path) {
    png_image header;
    // The simplified libpng API expects a zeroed structure with its version set before reading
    // begins.
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str())) {
        return std::nullopt;
    }
    // Asks libpng to convert whatever the file holds, palette or grey included, to 8-bit RGBA. The
    // size is known by now, so the image can be allocated to match.
    header.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(header.width), static_cast<int>(header.height));
    // A row stride of 0 means rows packed without padding, as the other helpers here expect them.
    if (!png_image_finish_read(&header, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&header);
        return std::nullopt;
    }
    return image;
}

Rect opaqueBounds(const Image& image) {
    // The limits start inside out, so the first painted pixel sets all four. Any alpha above 0
    // counts as painted, even 1.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.alpha(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A fully transparent picture still gets one pixel, so that callers never receive an empty
    // rectangle.
    if (right < 0) {
        return {0, 0, 1, 1};
    }
    // Both ends are inclusive, hence the + 1: painted columns 3 to 7 give a width of 5.
    return {left, top, right - left + 1, bottom - top + 1};
}

// The rectangle must lie within the image, since nothing is clipped. Rows are copied one by one
// because the two images differ in row length.
Image crop(const Image& image, Rect r) {
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        std::memcpy(out.pixel(0, y), image.pixel(r.x, r.y + y), static_cast<size_t>(r.w) * 4);
    }
    return out;
}

// Replaces the page's pixels, alpha included, rather than blending. The piece must fit on the page
// at x, y, as there is no bounds check.
void blit(Image& page, const Image& piece, int x, int y) {
    for (int row = 0; row < piece.height; ++row) {
        std::memcpy(page.pixel(x, y + row), piece.pixel(0, row), static_cast<size_t>(piece.width) * 4);
    }
}

}  // namespace pictures
