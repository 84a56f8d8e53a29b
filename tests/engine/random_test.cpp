// Random sources: a seed replays the same draws, the scripted source hands out what a test says
// first, and the system source is not stuck.
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/director.h"

namespace enginetest {
namespace {

using namespace engine;

std::vector<std::uint32_t> draws(Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.random32());
    return out;
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
    auto a = makeSeededRandom(1), b = makeSeededRandom(1), c = makeSeededRandom(2);
    std::vector<std::uint32_t> first = draws(*a, 100);
    EXPECT_EQ(first, draws(*b, 100));
    EXPECT_NE(first, draws(*c, 100));
    EXPECT_GT(std::set<std::uint32_t>(first.begin(), first.end()).size(), 95u);
}

TEST(Random, SeededDrawsCoverTheRangeEvenly) {
    // The game takes draws modulo small counts; each residue should come up about equally.
    auto r = makeSeededRandom(7);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i) ++counts[r->random32() % 6];
    for (int n : counts) EXPECT_NEAR(n, 10000, 400);
    bool highBit = false;
    for (int i = 0; i < 64; ++i) highBit = highBit || (r->random32() >> 31);
    EXPECT_TRUE(highBit);
}

TEST(Random, ScriptedValuesComeFirstThenTheSeededSequence) {
    ScriptedRandom scripted(5);
    scripted.push(25);
    scripted.push(3);
    scripted.push(0xffffffffu);
    EXPECT_EQ(scripted.pending(), 3u);
    EXPECT_EQ(draws(scripted, 3), (std::vector<std::uint32_t>{25, 3, 0xffffffffu}));
    EXPECT_EQ(scripted.pending(), 0u);
    auto seeded = makeSeededRandom(5);
    EXPECT_EQ(draws(scripted, 10), draws(*seeded, 10));
}

TEST(Random, TheGameDrawsFromTheDirectorsSource) {
    Director::start();
    auto scripted = std::make_unique<ScriptedRandom>();
    scripted->push(42);
    director().setRandom(std::move(scripted));
    EXPECT_EQ(random32(), 42u);
    Director::reset();
}

TEST(Random, SystemSourceIsNotStuck) {
    auto r = makeSystemRandom();
    std::vector<std::uint32_t> v = draws(*r, 16);
    EXPECT_GT(std::set<std::uint32_t>(v.begin(), v.end()).size(), 14u);
}

}  // namespace
}  // namespace enginetest
