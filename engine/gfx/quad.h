// Turning a rectangle of a node into the two triangles the renderer draws.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/gfx/renderer.h"

namespace engine {

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The node's tint with the opacity it is drawn at (0..1).
inline Rgba tinted(Color3 color, float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(o * 255))};
}

// Writes six vertices to `out`: `local` in node space (origin bottom-left) showing the texture
// part u0..u1, v0..v1 (v from the top).
inline void quadVertices(Vertex* out, const Transform& toWindow, Rect local, float u0, float v0, float u1,
                         float v1, Rgba c) {
    const Vec2 bl = toWindow.apply({local.x, local.y});
    const Vec2 br = toWindow.apply({local.x + local.width, local.y});
    const Vec2 tr = toWindow.apply({local.x + local.width, local.y + local.height});
    const Vec2 tl = toWindow.apply({local.x, local.y + local.height});
    const Vertex vbl{bl, u0, v1, c.r, c.g, c.b, c.a};
    const Vertex vbr{br, u1, v1, c.r, c.g, c.b, c.a};
    const Vertex vtr{tr, u1, v0, c.r, c.g, c.b, c.a};
    const Vertex vtl{tl, u0, v0, c.r, c.g, c.b, c.a};
    out[0] = vbl;
    out[1] = vbr;
    out[2] = vtr;
    out[3] = vbl;
    out[4] = vtr;
    out[5] = vtl;
}

// The scale at which a node's units appear on screen (the larger of its two axes).
inline float screenScale(const Transform& t) {
    return std::max(std::sqrt(t.a * t.a + t.b * t.b), std::sqrt(t.c * t.c + t.d * t.d));
}

}  // namespace engine
