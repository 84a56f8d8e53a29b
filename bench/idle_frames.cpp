// Frames drawn by a screen that waits for a child's tap: 30 s of virtual time where the only
// motion is a blink every three seconds, drawing a frame only when Director::needsRedraw() says
// so. Goal: fewer than 10 frames drawn per blink.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_scene.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/textures.h"

namespace {

constexpr float kBlinkEvery = 3.0f;
constexpr float kSeconds = 30.0f;

struct Count {
    std::uint64_t frames = 0;  // drawn after the first
    int blinks = 0;
};

Count idleRun() {
    benchscene::useBenchAssets();
    engine::Director::start();
    auto& director = engine::Director::get();
    auto scene = engine::Scene::create();
    auto* layer = scene->add(engine::Layer::create());
    for (int i = 0; i < 20; ++i)
        layer->add(engine::Sprite::createWithFile("ball.png"))->setPosition(60.0f * i, 300);
    auto* eye = layer->add(engine::Sprite::createWithFile("ball.png"));
    eye->setPosition(640, 500);
    Count count;
    eye->runAction(engine::repeatForever(engine::sequence(engine::delay(kBlinkEvery), engine::hide(),
                                                          engine::delay(0.15f), engine::show(),
                                                          engine::callFunc([&count] { ++count.blinks; }))));
    director.runWithScene(std::move(scene));

    engine::NullRenderer renderer;
    director.step();
    director.draw(renderer);
    const int steps = static_cast<int>(kSeconds * 60);
    for (int i = 0; i < steps; ++i) {
        director.step();
        if (director.needsRedraw()) director.draw(renderer);
    }
    count.frames = renderer.framesDrawn() - 1;
    engine::Director::reset();
    return count;
}

void BM_IdleThirtySeconds(benchmark::State& state) {
    Count count;
    for (auto _ : state) count = idleRun();
    state.counters["frames_drawn"] = double(count.frames);
    state.counters["blinks"] = count.blinks;
    state.counters["frames_per_blink"] = count.blinks ? double(count.frames) / count.blinks : 0;
}
BENCHMARK(BM_IdleThirtySeconds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Count count = idleRun();
    std::printf(
        "30 s idle: %llu frames drawn after the first, %d blinks, %.2f frames per blink (goal < 10)\n",
        static_cast<unsigned long long>(count.frames), count.blinks,
        count.blinks ? double(count.frames) / count.blinks : 0.0);
    return 0;
}
