// Particle effects: read from a particle definition, simulated on the CPU by a per-frame timer on
// the effect itself, drawn as one batch of tinted quads. The effect has its own random generator:
// drawing from the game's source would shift every draw a scripted test expects.
#include "engine/gfx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/fields.h"
#include "engine/gfx/plist_read.h"
#include "engine/gfx/quad.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// A particle file is read into a Definition whose numbers are bounded once, so the simulation can
// use them unchecked. Once the node has entered, a timer drives Impl::update(), which ages and
// removes particles before it emits new ones, and draw() builds quads from those that remain.
// Positions are in the node's own space, so moving the node moves the whole cloud. A definition
// that cannot be read leaves an idle effect that draws nothing and, with auto-removal on, leaves
// its parent on the first tick.
struct Definition {
    std::string texture;
    int maxParticles = 0;
    float duration = 0;
    float emissionRate = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity{};
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startColor[4]{}, startColorVar[4]{}, endColor[4]{}, endColorVar[4]{};
    Vec2 posVar{};
    bool additive = false;
};

bool readDefinition(const std::string& name, Definition& def, std::string& error) {
    auto root = plist::readDictionary("particles", name, error);
    if (!root) return false;
    auto text = plist::text(root.get(), "texture");
    if (!text) {
        error = "no texture";
        return false;
    }
    def.texture = *text;
    // Every number is kept within what an effect on a screen can use, so a damaged file cannot
    // make the simulation blow up or hand the renderer a coordinate that is not a number.
    auto real = [&](const char* key, double fallback, double low, double high) {
        const double v = plist::number(root.get(), key).value_or(fallback);
        // NaN would pass through clamp unchanged, so it is tested first. Infinity also takes the
        // fallback, while a large finite value is cut to the limit.
        return static_cast<float>(std::isfinite(v) ? std::clamp(v, low, high) : fallback);
    };
    constexpr double kFar = 1e5;  // units or units per second
    def.maxParticles = static_cast<int>(real("maxParticles", 0, 0, 10000));
    // A negative duration means emission has no end; update() compares the time only from 0 up.
    def.duration = real("duration", -1, -1, 3600);
    def.emissionRate = real("emissionRate", 0, 0, 1e9);  // a burst: all at once, up to the maximum
    def.life = real("life", 1, 0, 60);
    def.lifeVar = real("lifeVar", 0, -60, 60);
    def.angle = real("angle", 90, -3600, 3600);
    def.angleVar = real("angleVar", 0, -3600, 3600);
    def.speed = real("speed", 0, -kFar, kFar);
    def.speedVar = real("speedVar", 0, -kFar, kFar);
    def.gravity = {real("gravityX", 0, -kFar, kFar), real("gravityY", 0, -kFar, kFar)};
    def.startSize = real("startSize", 0, 0, 4096);
    def.startSizeVar = real("startSizeVar", 0, -4096, 4096);
    // Defaults to the start size, so it must be read after it; a file without endSize keeps its
    // particles at one size, apart from the variances.
    def.endSize = real("endSize", def.startSize, 0, 4096);
    def.endSizeVar = real("endSizeVar", 0, -4096, 4096);
    def.posVar = {real("posVarX", 0, -kFar, kFar), real("posVarY", 0, -kFar, kFar)};
    def.additive = plist::flag(root.get(), "additive").value_or(false);
    auto color = [&](const char* key, float(&out)[4], double fallback, double low) {
        const auto values = plist::items(plist::array(root.get(), key));
        for (std::size_t i = 0; i < 4; ++i) {
            // Channels missing from a short array take the fallback: a startColor of 1, 0.5
            // becomes 1, 0.5, 1, 1.
            const double v = (i < values.size() ? plist::number(values[i]) : std::nullopt).value_or(fallback);
            out[i] = static_cast<float>(std::isfinite(v) ? std::clamp(v, low, 1.0) : fallback);
        }
    };
    color("startColor", def.startColor, 1, 0);
    color("startColorVar", def.startColorVar, 0, -1);
    color("endColor", def.endColor, 1, 0);
    color("endColorVar", def.endColorVar, 0, -1);
    return true;
}

// xorshift64*, seeded through splitmix64 so neighbouring seeds give unrelated streams.
class Generator {
  public:
    explicit Generator(std::uint64_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // A xorshift state of zero would stay zero for good; setting the lowest bit rules that
        // out.
        state_ = (z ^ (z >> 31)) | 1;
    }
    // Uniform in [-1, 1].
    float spread() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
        // 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0 and 16777215 gives just under
        // 1.
        return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
    }

  private:
    std::uint64_t state_;
};

std::uint64_t hashName(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    // Taken as unsigned char so that bytes above 127 are not sign-extended, which would make the
    // hash depend on the platform's char.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The changes per second are fixed at emission so that size and colour reach their end values as
// timeLeft runs out.
struct Particle {
    Vec2 position, velocity;
    float size, sizeDelta;  // per second
    float color[4], colorDelta[4];
    float timeLeft;
};

}  // namespace

struct ParticleSystem::Impl {
    Definition def;
    std::shared_ptr<Texture> texture;
    std::vector<Particle> particles;
    // Kept between frames so that draw() can reuse the allocation.
    std::vector<Vertex> vertices;
    float elapsed = 0;
    float toEmit = 0;
    bool emitting = false;
    Generator random;

    explicit Impl(std::uint64_t seed) : random(seed) {}

    // The random draws happen in a fixed order, braced lists from left to right, so moving a line
    // changes how an effect looks for a given seed.
    void emit() {
        Particle p;
        p.position = {def.posVar.x * random.spread(), def.posVar.y * random.spread()};
        const float degrees = def.angle + def.angleVar * random.spread();
        const float speed = def.speed + def.speedVar * random.spread();
        // Angles run counterclockwise from the right, so 90 degrees is straight up.
        const float radians = degrees * 3.14159265f / 180.0f;
        p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
        // The variance can bring the life to zero or below; the floor keeps the divisions by it
        // finite.
        const float life = std::max(0.001f, def.life + def.lifeVar * random.spread());
        p.timeLeft = life;
        p.size = std::max(0.0f, def.startSize + def.startSizeVar * random.spread());
        const float endSize = std::max(0.0f, def.endSize + def.endSizeVar * random.spread());
        // From 40 to 10 over a life of 2 seconds is -15 per second.
        p.sizeDelta = (endSize - p.size) / life;
        for (int i = 0; i < 4; ++i) {
            p.color[i] = std::clamp(def.startColor[i] + def.startColorVar[i] * random.spread(), 0.0f, 1.0f);
            const float end = std::clamp(def.endColor[i] + def.endColorVar[i] * random.spread(), 0.0f, 1.0f);
            p.colorDelta[i] = (end - p.color[i]) / life;
        }
        particles.push_back(p);
    }

    void update(float dt) {
        for (Particle& p : particles) {
            p.timeLeft -= dt;
            // Velocity changes before position, so gravity counts within the same step: from rest,
            // with gravity -100 and dt 0.5, velocity becomes -50 and the particle moves by -25.
            // Swapping the lines changes the paths.
            p.velocity = p.velocity + def.gravity * dt;
            p.position = p.position + p.velocity * dt;
            // The last step can overshoot the end of the life, so size and colour are kept in
            // range here as well.
            p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
            for (int i = 0; i < 4; ++i)
                p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 1.0f);
        }
        // Expired particles go first to make room under the maximum; those emitted below are not
        // aged until the next tick.
        std::erase_if(particles, [](const Particle& p) { return p.timeLeft <= 0; });
        if (!emitting) return;
        elapsed += dt;
        // The fraction carries over: at 20 per second and dt 0.125, the first tick adds 2.5 and
        // emits 2, and the next reaches 3 and emits 3.
        toEmit += def.emissionRate * dt;
        while (toEmit >= 1 && static_cast<int>(particles.size()) < def.maxParticles) {
            emit();
            toEmit -= 1;
        }
        // A full effect does not save up particles for later.
        if (static_cast<int>(particles.size()) >= def.maxParticles) toEmit = std::min(toEmit, 1.0f);
        // Checked after emitting, so a duration of 0 still gives one tick of emission, enough for
        // a high rate to fill the effect in a single burst.
        if (def.duration >= 0 && elapsed >= def.duration) emitting = false;
    }
};

// Gives impl_ a value from the start, so the other methods need no null check; create() replaces
// it with a seeded one.
ParticleSystem::ParticleSystem() : impl_(std::make_unique<Impl>(0)) { setAnchorPoint({0.5f, 0.5f}); }

// Defined here because unique_ptr needs the complete Impl to destroy it.
ParticleSystem::~ParticleSystem() = default;

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
    auto system = std::make_unique<ParticleSystem>();
    system->file_ = plistName;
    // The name separates different effects, and the director's seed separates copies of the same
    // one. Multiplying by an odd constant keeps different seeds different.
    system->impl_ =
        std::make_unique<Impl>(hashName(plistName) ^ (director().nextSeed() * 0xD1B54A32D192ED03ull));
    Impl& impl = *system->impl_;
    std::string error;
    if (!readDefinition(plistName, impl.def, error)) {
        warn("particle effect %s not loaded: %s", plistName.c_str(), error.c_str());
        // A failed load returns the idle effect and not null, so callers can add it like any
        // other.
        return system;
    }
    impl.texture = Textures::get().file("particles", impl.def.texture);
    impl.emitting = impl.def.maxParticles > 0;
    return system;
}

bool ParticleSystem::isActive() const { return impl_->emitting || !impl_->particles.empty(); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    schedule("particles", [this](float dt) { update(dt); });
}

void ParticleSystem::update(float dt) {
    // Taken before the step, so the tick that removes the last particle still asks for a redraw
    // and its image disappears.
    const bool wasActive = isActive();
    impl_->update(dt);
    if (wasActive) markDirty();
    if (!isActive() && autoRemove_) {
        // The timer is stopped before the node leaves its parent, and no member is used after the
        // removal.
        unschedule("particles");
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const Transform& toWindow, float opacity) {
    if (impl_->particles.empty() || !impl_->texture) return;
    auto& vertices = impl_->vertices;
    vertices.resize(impl_->particles.size() * 6);
    const Color3 tint = color();
    Vertex* out = vertices.data();
    for (const Particle& p : impl_->particles) {
        const float half = p.size / 2;
        // Particle colours stay within 0 to 1, so the product with the tint fits a byte: 0.5 times
        // 200 gives 100. The opacity comes from the caller, so alpha is clamped again.
        const Rgba c{
            static_cast<std::uint8_t>(std::lround(p.color[0] * tint.r)),
            static_cast<std::uint8_t>(std::lround(p.color[1] * tint.g)),
            static_cast<std::uint8_t>(std::lround(p.color[2] * tint.b)),
            static_cast<std::uint8_t>(std::lround(std::clamp(p.color[3] * opacity, 0.0f, 1.0f) * 255))};
        // The quad is centred on the particle, so it grows and shrinks evenly around its position.
        quadVertices(out, toWindow, Rect{p.position.x - half, p.position.y - half, p.size, p.size}, 0, 0, 1,
                     1, c);
        out += 6;
    }
    renderer.drawTriangles(impl_->texture.get(), vertices.data(), static_cast<int>(vertices.size()),
                           impl_->def.additive ? Blend::Additive : Blend::Normal);
}

void ParticleSystem::describe(Fields& fields) const {
    fields.add("file", file_);
    fields.add("particles", static_cast<int>(impl_->particles.size()));
}

}  // namespace engine
