// Shared by the graphics and sound tests: a throw-away asset folder, captured log lines, and an
// offscreen canvas drawn by SDL's software renderer whose pixels a test can read.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace enginetest {

namespace fs = std::filesystem;

inline std::string bigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The checksum PNG chunks carry, bit by bit.
inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffff;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const std::uint32_t crc = crc32(body);
    return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(crc);
}

// A PNG of 8-bit palette indices, as the game's pictures are packed: `colours` (R, G, B, A
// each) in its palette, their alphas up to the last one that is not opaque in its transparency
// chunk, and `indices` (w x h, rows from the top; an index may point past the palette). The
// picture data is stored uncompressed.
inline std::string palettedPng(int w, int h, const std::vector<SDL_Color>& colours,
                               const std::vector<std::uint8_t>& indices) {
    std::string palette, alphas, raw;
    for (const SDL_Color& c : colours) palette += {char(c.r), char(c.g), char(c.b)};
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i].a != 255) {
            alphas.resize(i + 1, char(255));
            alphas[i] = char(colours[i].a);
        }
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(indices.data()) + std::size_t(y) * w, std::size_t(w));
    }
    std::string zlib = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {  // the Adler-32 checksum zlib ends with
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        zlib += char(at + n == raw.size() ? 1 : 0);
        zlib += {char(n), char(n >> 8), char(~n), char(~n >> 8)};
        zlib += raw.substr(at, n);
    }
    zlib += bigEndian(b << 16 | a);
    const std::string header =
        bigEndian(std::uint32_t(w)) + bigEndian(std::uint32_t(h)) + std::string("\x08\x03\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("PLTE", palette) +
           (alphas.empty() ? "" : chunk("tRNS", alphas)) + chunk("IDAT", zlib) + chunk("IEND", "");
}

// The same picture as a PNG of palette indices (it must have at most 256 colours).
inline std::string palettedPng(const engine::Image& image) {
    std::vector<SDL_Color> colours;
    std::vector<std::uint8_t> indices;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const SDL_Color c{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
        auto same = [&](const SDL_Color& o) { return o.r == c.r && o.g == c.g && o.b == c.b && o.a == c.a; };
        auto it = std::find_if(colours.begin(), colours.end(), same);
        if (it == colours.end()) it = colours.insert(colours.end(), c);
        indices.push_back(std::uint8_t(it - colours.begin()));
    }
    EXPECT_LE(colours.size(), 256u) << "too many colours for a palette";
    return palettedPng(image.width, image.height, colours, indices);
}

// A fresh asset folder, director and texture cache per test; every log line is kept.
class AssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kolirama-gfx-XXXXXX";
        root_ = mkdtemp(pattern);
        for (const char* folder : {"images", "atlases", "particles", "fonts", "sounds"})
            fs::create_directories(root_ / folder);
        engine::setAssetRoot(root_.string());
        engine::Director::start();
        engine::setLogSinks({[this](const std::string& line) { lines_.push_back(line); },
                             [this](const std::string& line) { lines_.push_back(line); }});
    }
    void TearDown() override {
        engine::setLogSinks({});
        engine::Director::reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    // A w x h image of one colour, with an optional rectangle (x, y from the top) of another.
    static engine::Image solid(int w, int h, SDL_Color c) {
        engine::Image image{w, h, {}};
        for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        return image;
    }
    static void paint(engine::Image& image, int x, int y, int w, int h, SDL_Color c) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                auto* p = &image.rgba[(static_cast<std::size_t>(yy) * image.width + xx) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    }
    void writePng(const std::string& relative, const engine::Image& image) {
        ASSERT_TRUE(engine::savePng((root_ / relative).string(), image));
    }
    void writePalettedPng(const std::string& relative, const engine::Image& image) {
        write(relative, palettedPng(image));
    }
    int linesContaining(const std::string& needle) const {
        int n = 0;
        for (const auto& line : lines_) n += line.find(needle) != std::string::npos;
        return n;
    }

    fs::path root_;
    std::vector<std::string> lines_;
};

// An XRGB canvas drawn by the software backend; pixel(x, y) with y from the bottom, like the
// engine.
class Canvas {
  public:
    Canvas(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888)),
          renderer_(std::make_unique<engine::SurfaceRenderer>(surface_)) {}
    ~Canvas() {
        renderer_.reset();
        SDL_FreeSurface(surface_);
    }
    engine::SurfaceRenderer& renderer() { return *renderer_; }
    // Every pixel, rows from the top.
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface_->h; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                       static_cast<std::size_t>(y) * surface_->pitch);
            out.insert(out.end(), row, row + surface_->w);
        }
        return out;
    }
    SDL_Color pixel(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                          static_cast<std::size_t>(surface_->h - 1 - y) * surface_->pitch;
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return SDL_Color{std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255};
    }

  private:
    SDL_Surface* surface_;
    std::unique_ptr<engine::SurfaceRenderer> renderer_;
};

// Keeps what nodes hand to the renderer: the textures it was asked to make and every call of the
// last frame drawn.
class CaptureRenderer : public engine::Renderer {
  public:
    struct Draw {
        const engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        engine::Blend blend;
    };
    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image) override {
        made.push_back(image);
        return null_.createTexture(image);
    }
    std::vector<engine::Image> made;
    std::vector<Draw> draws;

  protected:
    // Every frame counts as new, so each one hands over all its calls.
    void paint(const Frame& frame, const std::vector<engine::PixelRect>&) override {
        draws.clear();
        for (const Call& call : frame.calls)
            draws.push_back({own(call.texture),
                             std::vector<engine::Vertex>(frame.vertices.begin() + call.first,
                                                         frame.vertices.begin() + call.first + call.count),
                             call.blend});
        invalidate();
    }

  private:
    engine::NullRenderer null_;
};

// An asset folder plus a capture of what frames hand the renderer, and two ways to put nodes on a
// running scene.
class SceneTest : public AssetTest {
  protected:
    // Runs a scene holding `node` and returns what one frame hands the renderer.
    CaptureRenderer& drawScene(std::unique_ptr<engine::Node> node) {
        auto scene = engine::Scene::create();
        scene->addChild(std::move(node));
        engine::Director::get().runWithScene(std::move(scene));
        engine::Director::get().step();
        engine::Director::get().draw(capture_);
        return capture_;
    }
    // An empty layer on a running scene, for nodes added later.
    engine::Layer* stage() {
        auto scene = engine::Scene::create();
        auto* layer = scene->add(engine::Layer::create());
        engine::Director::get().runWithScene(std::move(scene));
        engine::Director::get().step();
        return layer;
    }
    CaptureRenderer capture_;
};

}  // namespace enginetest
