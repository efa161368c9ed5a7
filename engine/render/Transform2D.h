#pragma once

#include "engine/base/Geometry.h"

#include <cmath>

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. The canvas keeps
// a stack of these; the scene graph's node transforms are the same shape.
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform2D scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform2D rotation(float radians)
    {
        float cosine = std::cos(radians), sine = std::sin(radians);
        return {cosine, sine, -sine, cosine, 0, 0};
    }

    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (for directions and extents).
    constexpr Point applyToVector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The map that applies `inner` first, then this one.
    constexpr Transform2D operator*(const Transform2D& inner) const
    {
        return {a * inner.a + c * inner.b,   b * inner.a + d * inner.b,   a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,   a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // The identity when the map is singular (a node scaled to 0), so that a
    // conversion through it gives a defined point instead of infinities.
    Transform2D inverse() const
    {
        float determinant = a * d - b * c;
        if (determinant == 0 || !std::isfinite(determinant))
            return identity();
        float inv = 1 / determinant;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    constexpr bool operator==(const Transform2D&) const = default;
};

} // namespace engine
