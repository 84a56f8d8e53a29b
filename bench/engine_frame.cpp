// One frame of a busy screen through the engine (actions, timers, drawing) against the same quads
// handed straight to SDL's software renderer in one loop, with 10, 50, 500 and 2000 sprites, on
// both of the engine's renderers: the accelerated backend (here on SDL's software renderer, which
// keeps its target's pixels as a window that shows rectangles does) and the software renderer of
// the software window. Prints the ratios; the goal is an engine frame costing at most 1.15 x the
// straight submission.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_scene.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"

namespace {

constexpr int kSpriteCounts[] = {10, 50, 500, 2000};
constexpr int kWidth = 1280, kHeight = 720;

// An offscreen XRGB target with a software renderer, as the screenshot uses.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Sprites drifting back and forth, pulsing, each with a timer that changes its tint.
void buildScene(int sprites) {
    benchscene::useBenchAssets();
    engine::Director::start();
    auto& director = engine::Director::get();
    director.setWindowSize({kWidth, kHeight});
    auto scene = engine::Scene::create();
    auto* layer = scene->add(engine::Layer::create());
    for (int i = 0; i < sprites; ++i) {
        auto* sprite = layer->add(engine::Sprite::createWithFile("ball.png"));
        sprite->setPosition(float(40 + (i * 53) % (kWidth - 80)), float(40 + (i * 31) % (kHeight - 80)));
        sprite->setScale(0.8f + float(i % 5) * 0.2f);
        const float dx = float(i % 7) * 6 - 18;
        sprite->runAction(engine::repeatForever(
            engine::sequence(engine::moveBy(1.0f, {dx, 10}), engine::moveBy(1.0f, {-dx, -10}))));
        sprite->runAction(engine::repeatForever(engine::sequence(
            engine::scaleTo(0.5f, sprite->scale() * 1.1f), engine::scaleTo(0.5f, sprite->scale()))));
        sprite->schedule(
            "tint",
            [sprite, i](float) {
                const std::uint8_t c = sprite->color().g == 255 ? std::uint8_t(200 + i % 50) : 255;
                sprite->setColor({255, c, 255});
            },
            0.25f + float(i % 4) * 0.05f);
    }
    director.runWithScene(std::move(scene));
    director.step();
}

void engineFrame(engine::Renderer& renderer) {
    auto& director = engine::Director::get();
    director.step();
    director.draw(renderer);
}

// The same quads the engine hands SDL, recorded from a cycle of the scene's frames (its motion
// repeats every two seconds) and replayed straight to SDL: clear, one geometry call per frame.
constexpr int kCycle = 120;

struct Straight {
    SDL_Texture* texture = nullptr;
    std::vector<std::vector<SDL_Vertex>> frames;
    std::size_t next = 0;
};

class Recorder : public engine::Renderer {
  public:
    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image) override {
        return null_.createTexture(image);
    }
    std::vector<std::vector<SDL_Vertex>> frames;

  protected:
    void paint(const Frame& frame, const std::vector<engine::PixelRect>&) override {
        frames.emplace_back();
        for (const engine::Vertex& v : frame.vertices)
            frames.back().push_back(SDL_Vertex{
                {v.position.x, frame.window.height - v.position.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    }

  private:
    engine::NullRenderer null_;
};

Straight recordScene(SDL_Renderer* sdl) {
    Straight s;
    const engine::Image ball = benchscene::ballPicture();
    s.texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ball.width, ball.height);
    SDL_UpdateTexture(s.texture, nullptr, ball.rgba.data(), ball.width * 4);
    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    Recorder recorder;
    for (int i = 0; i < kCycle; ++i) engineFrame(recorder);
    s.frames = std::move(recorder.frames);
    return s;
}

void straightFrame(SDL_Renderer* sdl, Straight& s) {
    const auto& vertices = s.frames[s.next++ % s.frames.size()];
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderGeometry(sdl, s.texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    SDL_RenderFlush(sdl);
}

void BM_EngineFrame(benchmark::State& state) {
    Target target;
    buildScene(int(state.range(0)));
    engine::SdlRenderer renderer(target.renderer);
    for (auto _ : state) {
        engineFrame(renderer);
        SDL_RenderFlush(target.renderer);
    }
    engine::Director::reset();
}
BENCHMARK(BM_EngineFrame)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameSoftwareWindow(benchmark::State& state) {
    Target target;
    buildScene(int(state.range(0)));
    engine::SurfaceRenderer renderer(target.surface);
    for (auto _ : state) engineFrame(renderer);
    engine::Director::reset();
}
BENCHMARK(BM_EngineFrameSoftwareWindow)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_StraightToSdl(benchmark::State& state) {
    Target target;
    buildScene(int(state.range(0)));
    Straight s = recordScene(target.renderer);
    for (auto _ : state) straightFrame(target.renderer, s);
    SDL_DestroyTexture(s.texture);
    engine::Director::reset();
}
BENCHMARK(BM_StraightToSdl)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// The engine's own share: the same frame with nothing rasterised.
void BM_EngineFrameWithoutPixels(benchmark::State& state) {
    buildScene(int(state.range(0)));
    engine::NullRenderer renderer;
    for (auto _ : state) engineFrame(renderer);
    engine::Director::reset();
}
BENCHMARK(BM_EngineFrameWithoutPixels)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

// Microseconds per frame over one cycle of the scene.
template <class F>
double perFrame(F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCycle; ++i) frame();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / kCycle;
}

// The engine's frame on a renderer drawing into `target` against the straight submission, in
// alternating rounds whose best counts, so a busy machine slowing one round down does not tilt
// the ratio. Prints one line.
template <class MakeRenderer>
void compare(const char* name, int sprites, MakeRenderer makeRenderer) {
    Target target;
    buildScene(sprites);
    Straight s = recordScene(target.renderer);
    buildScene(sprites);
    double engineUs = 1e300, straightUs = 1e300;
    {
        auto renderer = makeRenderer(target);
        for (int round = 0; round < 5; ++round) {
            engineUs = std::min(engineUs, perFrame([&] {
                                    engineFrame(*renderer);
                                    SDL_RenderFlush(target.renderer);
                                }));
            straightUs = std::min(straightUs, perFrame([&] { straightFrame(target.renderer, s); }));
        }
    }
    SDL_DestroyTexture(s.texture);
    engine::Director::reset();
    const double ratio = engineUs / straightUs;
    std::printf(
        "%s, %d sprites: engine frame %.1f us, straight submission %.1f us, ratio %.3f (goal <= 1.15) %s\n",
        name, sprites, engineUs, straightUs, ratio, ratio <= 1.15 ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const int sprites : kSpriteCounts) {
        compare("accelerated backend", sprites,
                [](Target& t) { return std::make_unique<engine::SdlRenderer>(t.renderer); });
        compare("software window", sprites,
                [](Target& t) { return std::make_unique<engine::SurfaceRenderer>(t.surface); });
    }
    return 0;
}
