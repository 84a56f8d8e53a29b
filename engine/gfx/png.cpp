// PNG reading and writing through libpng. A picture read comes out as straight 8-bit RGBA:
// palettes, grey and transparency chunks are expanded, 16-bit channels cut to their high byte, no
// gamma applied; or, one of 8-bit palette indices, as its indices and the RGBA of each. Pictures
// are written as 8-bit RGBA.
#include "engine/gfx/png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/gfx/renderer.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Four bytes R, G, B, A as one word, in memory order.
std::uint32_t rgbaWord(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Far above any picture of the game (the largest atlas page, drawn at twice the size, is about
// 1860 x 2620 pixels, 4.9 megapixels), and low enough that a damaged or hostile file cannot make
// one picture cost more than 64 MiB once decoded.
constexpr std::uint32_t kMaxImageSide = 8192;
constexpr std::uint64_t kMaxImagePixels = 4096 * 4096;
// The largest packaged picture file is a few megabytes.
constexpr std::size_t kMaxImageBytes = 64u << 20;

// There is no bounds check, so the caller must know that `at` + 3 lies inside the bytes. The bytes
// 00 00 01 00 give 256. Going through unsigned char keeps a byte such as 0x89 from being
// sign-extended over the higher bits.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Why the bytes are not a PNG that is safe to hand to the decoder, or empty when they are. Only
// PNG is decoded, whatever the content says it is. Every chunk must lie inside the file: libpng
// spends tens of seconds on one chunk that claims megabytes more than the file holds.
std::string pngProblem(const std::string& bytes) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (bytes.size() > kMaxImageBytes)
        return "the file is larger than " + std::to_string(kMaxImageBytes >> 20) + " MB";
    if (bytes.size() < 33 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return "it is not a PNG picture";
    const std::uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    if (w == 0 || h == 0) return "it claims no pixels";
    if (w > kMaxImageSide || h > kMaxImageSide)
        return "it claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
               std::to_string(kMaxImageSide) + " a side";
    if (std::uint64_t(w) * h > kMaxImagePixels)
        return "it claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
               std::to_string(kMaxImagePixels >> 20) + " megapixels any picture of the game may have";
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint64_t length = bigEndian(bytes, at);
        if (at + 12 + length > bytes.size()) return "a chunk runs past the end of the file";
        if (bytes.compare(at + 4, 4, "IEND") == 0) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return "";
}

}  // namespace

struct PngReader::Impl {
    std::string bytes;
    std::size_t at = 0;
    std::string path;
    std::string error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int row = 0;
    // An interlaced picture can only be decoded whole; it is then handed out from here.
    std::vector<std::uint8_t> whole;
    std::vector<png_bytep> rows;
    bool paletted = false;  // 8 bits a pixel into a palette, not interlaced
    bool begun = false;     // the pixels' form is chosen, by the first read
    bool indices = false;   // read as palette indices, not RGBA

    // Also runs after an open() that stopped early; libpng accepts null pointers here.
    ~Impl() { png_destroy_read_struct(&png, &info, nullptr); }

    // libpng requires that an error handler does not return. This one stores the message and jumps
    // to the most recent setjmp, so each method that calls into libpng must set its own before
    // doing so.
    static void fail(png_structp png, png_const_charp message) {
        static_cast<Impl*>(png_get_error_ptr(png))->error = message;
        png_longjmp(png, 1);
    }
    static void ignore(png_structp, png_const_charp) {}
    static void readBytes(png_structp png, png_bytep out, png_size_t length) {
        Impl& self = *static_cast<Impl*>(png_get_io_ptr(png));
        // Compared by subtraction because `at` never passes the size, whereas adding `length` to
        // it could overflow. png_error does not return, so the copy below is not reached with too
        // few bytes.
        if (length > self.bytes.size() - self.at) png_error(png, "the file ends too early");
        std::memcpy(out, self.bytes.data() + self.at, length);
        self.at += length;
    }
    bool failed() {
        warn("cannot read the image %s: %s", path.c_str(), error.c_str());
        return false;
    }
};

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::open(std::string bytes, const std::string& path) {
    impl_ = std::make_unique<Impl>();
    Impl& impl = *impl_;
    impl.path = path;
    if (const std::string problem = pngProblem(bytes); !problem.empty()) {
        warn("cannot read the image %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    impl.bytes = std::move(bytes);
    impl.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &impl, Impl::fail, Impl::ignore);
    impl.info = impl.png ? png_create_info_struct(impl.png) : nullptr;
    if (!impl.info) {
        impl.error = "out of memory";
        return impl.failed();
    }
    if (setjmp(png_jmpbuf(impl.png))) return impl.failed();
    png_set_read_fn(impl.png, &impl, Impl::readBytes);
    png_read_info(impl.png, impl.info);
    impl.paletted = png_get_color_type(impl.png, impl.info) == PNG_COLOR_TYPE_PALETTE &&
                    png_get_bit_depth(impl.png, impl.info) == 8 &&
                    png_get_interlace_type(impl.png, impl.info) == PNG_INTERLACE_NONE;
    width_ = static_cast<int>(png_get_image_width(impl.png, impl.info));
    height_ = static_cast<int>(png_get_image_height(impl.png, impl.info));
    return true;
}

bool PngReader::paletted() const { return impl_ && impl_->paletted; }

bool PngReader::begin(bool indices) {
    Impl& impl = *impl_;
    if (impl.begun) {
        if (impl.indices == indices) return true;
        impl.error = "its pixels were read in another form before";
        return impl.failed();
    }
    impl.begun = true;
    impl.indices = indices;
    if (setjmp(png_jmpbuf(impl.png))) return impl.failed();
    if (!indices) {
        png_set_expand(impl.png);
        png_set_strip_16(impl.png);
        png_set_gray_to_rgb(impl.png);
        png_set_filler(impl.png, 0xff, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(impl.png);
    png_read_update_info(impl.png, impl.info);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * (indices ? 1 : 4);
    if (png_get_rowbytes(impl.png, impl.info) != rowBytes) {
        impl.error =
            indices ? "its pixels do not come out as one byte each" : "its pixels do not come out as RGBA";
        return impl.failed();
    }
    if (passes > 1) {
        impl.whole.resize(rowBytes * static_cast<std::size_t>(height_));
        impl.rows.resize(static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y)
            impl.rows[std::size_t(y)] = impl.whole.data() + std::size_t(y) * rowBytes;
        png_read_image(impl.png, impl.rows.data());
        impl.rows = {};
    }
    return true;
}

bool PngReader::read(int rows, std::uint8_t* out, std::size_t stride) {
    return begin(false) && readRows(rows, out, stride, static_cast<std::size_t>(width_) * 4);
}

bool PngReader::readRows(int rows, std::uint8_t* out, std::size_t stride, std::size_t rowBytes) {
    Impl& impl = *impl_;
    if (rows < 0 || rows > height_ - impl.row) {
        impl.error = "more rows asked for than it has";
        return impl.failed();
    }
    if (!impl.whole.empty()) {
        for (int i = 0; i < rows; ++i, ++impl.row)
            std::memcpy(out + std::size_t(i) * stride, impl.whole.data() + std::size_t(impl.row) * rowBytes,
                        rowBytes);
        return true;
    }
    if (setjmp(png_jmpbuf(impl.png))) return impl.failed();
    for (int i = 0; i < rows; ++i, ++impl.row) png_read_row(impl.png, out + std::size_t(i) * stride, nullptr);
    return true;
}

// Decodes into a local image first, so `out` is unchanged when the picture is broken.
bool PngReader::readImage(Image& out) {
    Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    if (!read(height_, image.rgba.data(), static_cast<std::size_t>(width_) * 4)) return false;
    out = std::move(image);
    return true;
}

bool PngReader::readPaletted(PalettedImage& out) {
    Impl& impl = *impl_;
    if (!impl.paletted) {
        impl.error = "it has no palette of one byte a pixel";
        return impl.failed();
    }
    if (!begin(true)) return false;
    PalettedImage image;
    image.width = width_;
    image.height = height_;
    // What the expansion to RGBA gives: an index past the palette is opaque black, one past the
    // transparency chunk opaque.
    image.colours.fill(rgbaWord(0, 0, 0, 255));
    png_colorp palette = nullptr;
    int colours = 0;
    png_bytep alphas = nullptr;
    int transparent = 0;
    if (setjmp(png_jmpbuf(impl.png))) return impl.failed();
    png_get_PLTE(impl.png, impl.info, &palette, &colours);
    if (!png_get_tRNS(impl.png, impl.info, &alphas, &transparent, nullptr)) transparent = 0;
    for (int i = 0; i < std::min(colours, 256); ++i)
        image.colours[std::size_t(i)] =
            rgbaWord(palette[i].red, palette[i].green, palette[i].blue, i < transparent ? alphas[i] : 255);
    image.indices.resize(static_cast<std::size_t>(width_) * height_);
    if (!readRows(height_, image.indices.data(), std::size_t(width_), std::size_t(width_))) return false;
    out = std::move(image);
    return true;
}

bool loadImage(const std::string& path, Image& out) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        warn("cannot read the image %s", path.c_str());
        return false;
    }
    return decodeImage(*bytes, path, out);
}

bool imageSize(const std::string& bytes, const std::string& path, int& width, int& height) {
    if (const std::string problem = pngProblem(bytes); !problem.empty()) {
        warn("cannot read the image %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    // The check above caps both sides at 8192, so the casts to int cannot overflow.
    width = static_cast<int>(bigEndian(bytes, 16));
    height = static_cast<int>(bigEndian(bytes, 20));
    return true;
}

bool decodeImage(const std::string& bytes, const std::string& path, Image& out) {
    PngReader reader;
    return reader.open(bytes, path) && reader.readImage(out);
}

namespace {

// Everything libpng needs to write one file, released however the writing ends.
struct PngWriter {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;

    ~PngWriter() {
        png_destroy_write_struct(&png, &info);
        if (file) std::fclose(file);
    }
    static void fail(png_structp png, png_const_charp message) {
        static_cast<PngWriter*>(png_get_error_ptr(png))->error = message;
        png_longjmp(png, 1);
    }
    static void ignore(png_structp, png_const_charp) {}
};

// Kept apart from savePng so that an error jump lands in a function without locals that need
// destroying; the writer and its file belong to the caller, which also logs the error.
bool writePng(PngWriter& writer, const Image& image) {
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, PngWriter::fail, PngWriter::ignore);
    writer.info = writer.png ? png_create_info_struct(writer.png) : nullptr;
    if (!writer.info) {
        writer.error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(writer.png))) return false;
    png_init_io(writer.png, writer.file);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer.png, writer.info);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        png_write_row(writer.png, image.rgba.data() + static_cast<std::size_t>(y) * rowBytes);
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace

bool savePng(const std::string& path, const Image& image) {
    // Rows are written straight from the pixel buffer, so its size must match exactly: 2 x 3
    // pixels need 24 bytes. Testing the sides first keeps negative values out of the
    // multiplication.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        warn("cannot write %s: the image is empty or inconsistent", path.c_str());
        return false;
    }
    PngWriter writer;
    writer.file = std::fopen(path.c_str(), "wb");
    if (!writer.file) {
        warn("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writePng(writer, image);
    // Closing flushes buffered data, so a full disk may show only here. The exchange leaves null
    // behind, which stops the writer's destructor from closing the file twice, and an earlier
    // libpng message is not overwritten.
    if (std::fclose(std::exchange(writer.file, nullptr)) != 0 && ok) {
        ok = false;
        writer.error = std::strerror(errno);
    }
    if (!ok) {
        warn("cannot write %s: %s", path.c_str(), writer.error.c_str());
        // Leaves no half-written picture behind. Opening with "wb" has already emptied any older
        // file of this name, so a failed save loses that one too.
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace engine
