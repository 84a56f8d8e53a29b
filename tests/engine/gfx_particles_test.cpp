// Particle effects: a burst emits, is drawn additively, stops and removes itself; an endless
// effect never exceeds its maximum; a broken file gives a finished effect and one log line; the
// game's random source is never drawn from.
#include "engine/gfx/particle_system.h"
#include "engine/platform/random.h"
#include "gfx_fixture.h"

namespace enginetest {
namespace {

// Builds the effect file as raw string pieces joined around the three arguments. The tests pass a
// negative duration for an effect that never ends. Lives run from 0.2 to 0.4 s (0.3 plus or minus
// 0.1), and the run lengths in the tests below rely on that range.
std::string effect(double duration, int maxParticles, bool additive) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
  <key>texture</key><string>dot.png</string>
  <key>maxParticles</key><integer>)" +
           std::to_string(maxParticles) + R"(</integer>
  <key>duration</key><real>)" +
           std::to_string(duration) + R"(</real>
  <key>emissionRate</key><real>200</real>
  <key>life</key><real>0.3</real><key>lifeVar</key><real>0.1</real>
  <key>angle</key><real>90</real><key>angleVar</key><real>180</real>
  <key>speed</key><real>50</real><key>speedVar</key><real>10</real>
  <key>gravityX</key><real>0</real><key>gravityY</key><real>-20</real>
  <key>startSize</key><real>8</real><key>startSizeVar</key><real>2</real>
  <key>endSize</key><real>2</real><key>endSizeVar</key><real>0</real>
  <key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>
  <key>startColorVar</key><array><real>0</real><real>0</real><real>0</real><real>0</real></array>
  <key>endColor</key><array><real>1</real><real>1</real><real>1</real><real>0</real></array>
  <key>endColorVar</key><array><real>0</real><real>0</real><real>0</real><real>0</real></array>
  <key>posVarX</key><real>5</real><key>posVarY</key><real>5</real>
  <key>additive</key>)" +
           (additive ? "<true/>" : "<false/>") + R"(
</dict></plist>)";
}

class ParticleTest : public SceneTest {
  protected:
    void SetUp() override {
        // Has to come first: it creates the particles folder that dot.png is written to and starts
        // the director that setRandom needs.
        AssetTest::SetUp();
        writePng("particles/dot.png", solid(4, 4, {255, 255, 255, 255}));
        auto random = std::make_unique<engine::ScriptedRandom>();
        // The director takes ownership below, so this plain pointer is kept to look at the queue
        // afterwards; it must not outlive that director's random source.
        random_ = random.get();
        random_->push(25);
        random_->push(3);
        engine::Director::get().setRandom(std::move(random));
    }
    // Sixty steps stand for one second. Rounding keeps a product just under a whole number from
    // losing a step: 0.05 gives 3 steps, 0.15 gives 9.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine::Director::get().step();
    }
    engine::ScriptedRandom* random_ = nullptr;
};

TEST_F(ParticleTest, BurstIsDrawnAdditivelyThenRemovesItself) {
    write("particles/star.plist", effect(0.1, 15, true));
    auto* layer = stage();
    auto burst = engine::ParticleSystem::create("star.plist");
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(500, 300);
    auto* system = layer->add(std::move(burst));
    run(0.05f);
    ASSERT_TRUE(system->isActive());
    engine::Director::get().draw(capture_);
    ASSERT_EQ(capture_.draws.size(), 1u);
    const auto& draw = capture_.draws[0];
    EXPECT_EQ(draw.blend, engine::Blend::Additive);
    EXPECT_GT(draw.vertices.size(), 0u);
    // A particle is two triangles, six vertices, so the maximum of 15 allows 90.
    EXPECT_LE(draw.vertices.size(), 15u * 6);
    EXPECT_NEAR(draw.vertices[0].position.x, 500, 40);  // around the emitter, in window pixels

    // Now 12 steps in, 0.2 s: emission ended at 0.1 s, but the last particles live at least 0.2 s
    // and are still moving.
    run(0.15f);
    engine::Director::get().draw(capture_);
    // The draw has cleared the flag, so only the step that follows can set it again.
    ASSERT_FALSE(engine::Director::get().needsRedraw());
    engine::Director::get().step();
    EXPECT_TRUE(engine::Director::get().needsRedraw());  // still moving: the frame must be drawn
    // The longest life ends by about 0.5 s, well within this run. The effect is destroyed on
    // removal, so system must not be used from here on.
    run(1.0f);
    EXPECT_TRUE(layer->children().empty());
    EXPECT_EQ(random_->pending(), 2u);  // the game's next draws are still 25 and 3
}

TEST_F(ParticleTest, TheSameRunAgainInOneProcessGivesTheSameParticles) {
    // A headless run replayed in the same process (the monkey does) must give the same trace.
    write("particles/star.plist", effect(-1, 40, true));
    auto particles = [&] {
        engine::Director::start();
        auto* layer = stage();
        layer->add(engine::ParticleSystem::create("star.plist"));
        layer->add(engine::ParticleSystem::create("star.plist"));
        run(0.5f);
        // Without this, a draw that painted nothing would leave the previous run's calls in place
        // and the comparison would pass on stale positions.
        capture_.draws.clear();
        engine::Director::get().draw(capture_);
        std::vector<float> xs;
        for (const auto& draw : capture_.draws)
            for (const auto& v : draw.vertices) xs.push_back(v.position.x);
        return xs;
    };
    const std::vector<float> first = particles();
    // Two empty lists would also compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(particles(), first);
}

TEST_F(ParticleTest, EndlessEffectKeepsEmittingWithinItsMaximum) {
    write("particles/stamp.plist", effect(-1, 12, false));
    auto* layer = stage();
    auto* system = layer->add(engine::ParticleSystem::create("stamp.plist"));
    // At 200 particles a second living about 0.3 s, some 60 would be alive without the limit, so
    // the maximum of 12 is really put to work. No particle lives beyond 0.4 s, so those seen after
    // each further second are newly emitted.
    for (int second = 0; second < 3; ++second) {
        run(1.0f);
        ASSERT_TRUE(system->isActive());
        engine::Director::get().draw(capture_);
        ASSERT_EQ(capture_.draws.size(), 1u);
        EXPECT_EQ(capture_.draws[0].blend, engine::Blend::Normal);
        EXPECT_GT(capture_.draws[0].vertices.size(), 0u);
        EXPECT_LE(capture_.draws[0].vertices.size(), 12u * 6);
    }
}

TEST_F(ParticleTest, BrokenOrMissingFileGivesAFinishedEffectAndOneLogLine) {
    // The first 120 characters end inside the maxParticles key, leaving the dict and plist
    // unclosed.
    write("particles/broken.plist", effect(0.1, 15, true).substr(0, 120));
    auto* layer = stage();
    for (const char* name : {"broken.plist", "missing.plist"}) {
        auto system = engine::ParticleSystem::create(name);
        EXPECT_FALSE(system->isActive());
        system->setAutoRemoveOnFinish(true);
        layer->add(std::move(system));
        EXPECT_EQ(linesContaining(name), 1);
    }
    // Removal happens while stepping, so even an effect that was finished when added needs some
    // steps before the layer is empty.
    run(0.1f);
    EXPECT_TRUE(layer->children().empty());
}

}  // namespace
}  // namespace enginetest
