// Small value types shared by the whole engine: points, sizes, rectangles, colours and time.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(Size a, Size b) = default;
};

// Origin bottom-left, y up, like every other coordinate in the engine.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct Color3 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend bool operator==(Color3 a, Color3 b) = default;
};

// Time is integer microseconds so that fixed 1/60 s steps never drift: a frame is 16667 us, so 24
// frames make at least 0.4 s and a timer of 0.4 s fires on the 24th frame.
using Micros = std::int64_t;
constexpr Micros kFrame = 16667;
constexpr Micros seconds(double s) { return static_cast<Micros>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }
constexpr float toSeconds(Micros us) { return static_cast<float>(us) / 1e6f; }

}  // namespace engine
