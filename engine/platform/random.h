// The uniform 32-bit random source the game draws from. The desktop uses the system's source;
// headless runs use a seeded generator; tests script exact values ("the next draws are 25, 3").
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace engine {

class Random {
  public:
    virtual ~Random() = default;
    virtual std::uint32_t random32() = 0;
};

std::unique_ptr<Random> makeSystemRandom();
std::unique_ptr<Random> makeSeededRandom(std::uint64_t seed);

// Hands out scripted values first, then falls back to a seeded generator.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::uint64_t seed = 1);
    void push(std::uint32_t value) { queue_.push_back(value); }
    std::uint32_t random32() override;
    std::size_t pending() const { return queue_.size(); }

  private:
    std::deque<std::uint32_t> queue_;
    std::unique_ptr<Random> fallback_;
};

// Draws from the director's source.
std::uint32_t random32();

}  // namespace engine
