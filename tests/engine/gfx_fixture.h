// Shared by the graphics and sound tests: a throw-away asset folder, captured log lines, and an
// offscreen canvas drawn by SDL's software renderer whose pixels a test can read.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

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
