/*
 * Small value types whose arithmetic returns new values and whose members start at zero. Rect is
 * built from a Point and a Size and works out its far edges on each call, so no cached edge can go
 * stale when a field changes. Equality compares floats exactly, without a tolerance.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Plain value types of the 2D engine, in points.

struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float x, float y) : x(x), y(y) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Point&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Point o) const { return (*this - o).length(); }
    constexpr float dot(Point o) const { return x * o.x + y * o.y; }
    // Changes sign when the operands swap: (1, 0) with (0, 1) gives 1, the reverse gives -1, and
    // parallel vectors give 0.
    constexpr float cross(Point o) const { return x * o.y - y * o.x; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    // Sizes are not normalised: x 10 with width -5 gives a maximum of 5, below the minimum, and
    // containsPoint is then false for every point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges included, like the engine's hit tests.
    constexpr bool containsPoint(Point p) const
    {
        // A point on an edge shared by two rectangles lies in both, so hit tests over adjoining
        // cells can match twice.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const
    {
        // Negates the four ways to be apart. The strict comparisons make touching count: spans 0
        // to 10 and 10 to 20 intersect, because 10 < 10 is false.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
};

// Colours: bytes and floats, as the engine's drawing calls take them.
struct Color3B {
    unsigned char r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    // The default has a = 0 too, so set it explicitly for an opaque colour.
    unsigned char r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4F&) const = default;
};

} // namespace engine
