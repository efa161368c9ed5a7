#pragma once

#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The quads both draw targets make of lines and points (in window pixels,
// after the transform), so that the canvas and GL cover the same pixels.
// Corners as a strip takes them: two triangles, (0, 1, 2) and (1, 3, 2).
namespace engine::geometry {

// The segment from `a` to `b`, `width` pixels wide (below 1: one pixel);
// false for a segment without length (or with NaN ends).
inline bool lineQuad(Point a, Point b, float width, Point (&quad)[4])
{
    float half = std::max(1.0f, width) / 2;
    Point direction = b - a;
    float length = direction.length();
    if (!(length > 0))
        return false;
    Point normal = Point(-direction.y, direction.x) * (half / length);
    quad[0] = a + normal;
    quad[1] = a - normal;
    quad[2] = b + normal;
    quad[3] = b - normal;
    return true;
}

// The square of `size` pixels (below 1: one pixel) around `p`.
inline void pointQuad(Point p, float size, Point (&quad)[4])
{
    float half = std::max(1.0f, size) / 2;
    quad[0] = {p.x - half, p.y - half};
    quad[1] = {p.x + half, p.y - half};
    quad[2] = {p.x - half, p.y + half};
    quad[3] = {p.x + half, p.y + half};
}

// A line strip as separate segments (pairs of points); with `closed` the
// last point joins the first.
inline std::vector<Point> lineStripSegments(const Point* points, int count, bool closed)
{
    std::vector<Point> pairs;
    if (!points || count < 2)
        return pairs;
    pairs.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i + 1 < count; ++i) {
        pairs.push_back(points[i]);
        pairs.push_back(points[i + 1]);
    }
    if (closed) {
        pairs.push_back(points[count - 1]);
        pairs.push_back(points[0]);
    }
    return pairs;
}

} // namespace engine::geometry
