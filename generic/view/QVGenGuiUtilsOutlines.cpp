// Path strips, path outlines, the outlines of cell groups and dotted lines.

#include "generic/view/QVGenGuiUtils.h"

#include "generic/utils/QVAppUtils.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using engine::Point;
using engine::PointArray;

PointArray* QVGenGuiUtils::getPolygonStripFromPath(const PointArray* path, float width)
{
    PointArray* strip = PointArray::create(path ? path->count() * 2 + 2 : 0);
    if (!path || path->count() == 0)
        return strip;
    const float h = width / 2;
    const int n = path->count();
    auto add = [strip](float x, float y) { strip->addControlPoint(Point(x, y)); };

    // Start cap, by the direction of the first segment: x decides first.
    Point p0 = path->getControlPointAtIndex(0);
    Point p1 = n > 1 ? path->getControlPointAtIndex(1) : p0;
    if (p0.x < p1.x) {
        add(p0.x - h, p0.y + h), add(p0.x - h, p0.y - h);
    } else if (p0.x > p1.x) {
        add(p0.x + h, p0.y - h), add(p0.x + h, p0.y + h);
    } else if (p0.y < p1.y) {
        add(p0.x - h, p0.y - h), add(p0.x + h, p0.y - h);
    } else {
        add(p0.x + h, p0.y + h), add(p0.x - h, p0.y + h);
    }

    // Corners: two points at each inner point C, by the travel from A to C
    // and the side on which the next point N lies.
    Point a = p0, c = p1;
    for (int i = 2; i < n; ++i) {
        Point next = path->getControlPointAtIndex(i);
        if (a.x < c.x) {
            if (c.y > next.y)
                add(c.x + h, c.y + h), add(c.x - h, c.y - h);
            else
                add(c.x - h, c.y + h), add(c.x + h, c.y - h);
        } else if (a.x > c.x) {
            if (c.y < next.y)
                add(c.x - h, c.y - h), add(c.x + h, c.y + h);
            else
                add(c.x + h, c.y - h), add(c.x - h, c.y + h);
        } else if (c.y > a.y) {
            if (c.x < next.x)
                add(c.x - h, c.y + h), add(c.x + h, c.y - h);
            else
                add(c.x - h, c.y - h), add(c.x + h, c.y + h);
        } else {
            if (c.x > next.x)
                add(c.x + h, c.y - h), add(c.x - h, c.y + h);
            else
                add(c.x + h, c.y + h), add(c.x - h, c.y - h);
        }
        a = c;
        c = next;
    }

    // End cap, by the direction of the last segment.
    Point last = path->getControlPointAtIndex(n - 1);
    Point before = n > 2 ? path->getControlPointAtIndex(n - 2) : p0;
    if (last.x < before.x) {
        add(last.x - h, last.y - h), add(last.x - h, last.y + h);
    } else if (last.x > before.x) {
        add(last.x + h, last.y + h), add(last.x + h, last.y - h);
    } else if (last.y > before.y) {
        add(last.x - h, last.y + h), add(last.x + h, last.y + h);
    } else {
        add(last.x + h, last.y - h), add(last.x - h, last.y - h);
    }
    return strip;
}

PointArray* QVGenGuiUtils::getPolygonOutlineFromPath(const PointArray* path, float width)
{
    PointArray* strip = getPolygonStripFromPath(path, width);
    PointArray* outline = PointArray::create(strip->count());
    for (int i = 0; i < strip->count(); i += 2)
        outline->addControlPoint(strip->getControlPointAtIndex(i));
    // The strip always has an even number of points.
    for (int i = strip->count() - 1; i >= 1; i -= 2)
        outline->addControlPoint(strip->getControlPointAtIndex(i));
    return outline;
}

namespace {

// Edges of unit length `size` on horizontal lines (height -> left ends) or
// vertical lines (abscissa -> lower ends). A set is erased as soon as it is
// empty, so every key holds at least one edge: the tracer may take the
// largest key as the top of a remaining boundary without checking.
using EdgeSets = std::map<int, std::set<int>>;

void toggle(EdgeSets& edges, int line, int start)
{
    std::set<int>& set = edges[line];
    if (!set.erase(start))
        set.insert(start);
    if (set.empty())
        edges.erase(line);
}

bool take(EdgeSets& edges, int line, int start)
{
    auto it = edges.find(line);
    if (it == edges.end() || !it->second.erase(start))
        return false;
    if (it->second.empty())
        edges.erase(it);
    return true;
}

enum class Direction { Up, Right, Down, Left };

constexpr unsigned maxDots = 1u << 20;

} // namespace

engine::Array* QVGenGuiUtils::getPolygonsOutlineFromGroup(const PointArray* corners, int size)
{
    engine::Array* polygons = engine::Array::create();
    if (!corners || size < 1)
        return polygons;

    // Each cell toggles its four sides; a side shared by two cells of the
    // group goes away, what is left is the boundary.
    EdgeSets horizontal, vertical;
    std::size_t edgeCount = 0;
    for (const Point& corner : corners->getControlPoints()) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || std::fabs(corner.x) > 1e9f ||
            std::fabs(corner.y) > 1e9f)
            continue; // cannot be a cell of any board
        int x = static_cast<int>(corner.x), y = static_cast<int>(corner.y);
        toggle(horizontal, y, x);
        toggle(horizontal, y + size, x);
        toggle(vertical, x, y);
        toggle(vertical, x + size, y);
        edgeCount += 4;
    }

    while (horizontal.size() > 1 && vertical.size() > 1) {
        // The left end of the topmost boundary edge.
        const auto& [top, leftEnds] = *horizontal.rbegin();
        const Point start(static_cast<float>(*leftEnds.begin()), static_cast<float>(top));
        int x = static_cast<int>(start.x), y = static_cast<int>(start.y);
        PointArray* polygon = PointArray::create();
        polygon->addControlPoint(start);
        Direction previous = Direction::Down;
        bool closed = false;
        // Every step removes one edge, so a boundary that never returns to
        // its start (corners off the lattice) ends when the edges run out.
        for (std::size_t steps = 0; steps <= edgeCount; ++steps) {
            Direction direction;
            if (previous != Direction::Down && take(vertical, x, y)) {
                direction = Direction::Up;
                y += size;
            } else if (previous != Direction::Left && take(horizontal, y, x)) {
                direction = Direction::Right;
                x += size;
            } else if (previous != Direction::Up && take(vertical, x, y - size)) {
                direction = Direction::Down;
                y -= size;
            } else if (previous != Direction::Right && take(horizontal, y, x - size)) {
                direction = Direction::Left;
                x -= size;
            } else {
                break;
            }
            if (direction == previous)
                polygon->removeLastControlPoint();
            Point next(static_cast<float>(x), static_cast<float>(y));
            polygon->addControlPoint(next);
            previous = direction;
            if (next == start) {
                polygon->removeLastControlPoint();
                closed = true;
                break;
            }
        }
        if (!closed) {
            host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                      "QVGenGuiUtils::getPolygonsOutlineFromGroup: cells not on one lattice of %d", size);
            break;
        }
        polygons->addObject(polygon);
    }
    return polygons;
}

PointArray* QVGenGuiUtils::getPolygonOutlineFromBlock(const PointArray* corners, int size)
{
    return getPolygonsOutlineFromGroup(corners, size)->at<PointArray>(0);
}

PointArray* QVGenGuiUtils::getDottedLinePoints(Point start, Point end, unsigned count)
{
    // More dots than this cannot be told apart on any screen; the cap keeps
    // a wild count from allocating gigabytes.
    count = std::min(count, maxDots);
    PointArray* points = PointArray::create(static_cast<int>(count));
    if (count == 0)
        return points;
    Point step = (end - start) / static_cast<float>(count);
    for (unsigned i = 0; i < count; ++i)
        points->addControlPoint(start + step / 2 + step * static_cast<float>(i));
    return points;
}
