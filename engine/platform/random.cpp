// Random sources: the system's (getentropy) on the desktop and in a browser, a seeded PCG32 for headless
// runs, and a scripted one for tests that must say exactly which values a screen draws.
#include "engine/platform/random.h"

#include <unistd.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// PCG32 (XSH RR): small, fast and the same on every machine, so a seed replays a run exactly.
class Pcg32 : public Random {
  public:
    explicit Pcg32(std::uint64_t seed) {
        next();
        state_ += seed;
        next();
    }
    std::uint32_t random32() override { return next(); }

  private:
    std::uint32_t next() {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + kIncrement;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};

class SystemRandom : public Random {
  public:
    std::uint32_t random32() override {
        std::uint32_t value = 0;
        if (getentropy(&value, sizeof value) == 0) return value;
        // The system source never fails for four bytes in practice; if it does, keep playing.
        if (!fallback_) {
            warn("random: the system source failed, using a fixed sequence");
            fallback_ = std::make_unique<Pcg32>(0x6b6f6c69);
        }
        return fallback_->random32();
    }

  private:
    std::unique_ptr<Random> fallback_;
};

}  // namespace

std::unique_ptr<Random> makeSystemRandom() { return std::make_unique<SystemRandom>(); }

std::unique_ptr<Random> makeSeededRandom(std::uint64_t seed) { return std::make_unique<Pcg32>(seed); }

ScriptedRandom::ScriptedRandom(std::uint64_t seed) : fallback_(makeSeededRandom(seed)) {}

std::uint32_t ScriptedRandom::random32() {
    if (queue_.empty()) return fallback_->random32();
    std::uint32_t v = queue_.front();
    queue_.pop_front();
    return v;
}

std::uint32_t random32() { return director().random().random32(); }

}  // namespace engine
