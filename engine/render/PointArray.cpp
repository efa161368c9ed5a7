/*
 * Keeps an ordered list of points whose index-taking methods accept any int: insertion clamps the
 * index, replacing and removing ignore one out of range, and reading returns a default point.
 */
#include "engine/render/PointArray.h"

#include <algorithm>

namespace engine {

PointArray* PointArray::create(int capacity)
{
    auto* array = new PointArray();
    // Reserves memory only; count() is still 0 afterwards.
    if (capacity > 0)
        array->points_.reserve(static_cast<std::size_t>(capacity));
    return autoreleased(array);
}

PointArray* PointArray::create(std::vector<Point> points)
{
    auto* array = new PointArray();
    array->points_ = std::move(points);
    return autoreleased(array);
}

void PointArray::insertControlPoint(Point point, int index)
{
    // count() itself is allowed and appends. With 3 points, index 9 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, count());
    points_.insert(points_.begin() + index, point);
}

void PointArray::replaceControlPoint(Point point, int index)
{
    if (index >= 0 && index < count())
        points_[static_cast<std::size_t>(index)] = point;
}

void PointArray::removeControlPointAtIndex(int index)
{
    if (index >= 0 && index < count())
        points_.erase(points_.begin() + index);
}

Point PointArray::getControlPointAtIndex(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return points_[static_cast<std::size_t>(index)];
}

void PointArray::reverse()
{
    std::reverse(points_.begin(), points_.end());
}

} // namespace engine
