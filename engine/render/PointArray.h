#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

// A growable array of points, as the drawing utilities pass paths, strips
// and outlines around. Index access outside the array gives the zero point.
class PointArray : public Ref {
public:
    // Autoreleased, empty.
    static PointArray* create(int capacity = 0);
    // Autoreleased copy of the points.
    static PointArray* create(std::vector<Point> points);

    int count() const { return static_cast<int>(points_.size()); }
    void addControlPoint(Point point) { points_.push_back(point); }
    void insertControlPoint(Point point, int index);
    void replaceControlPoint(Point point, int index);
    void removeControlPointAtIndex(int index);
    void removeLastControlPoint()
    {
        if (!points_.empty())
            points_.pop_back();
    }
    Point getControlPointAtIndex(int index) const;
    void reverse();

    const std::vector<Point>& getControlPoints() const { return points_; }
    const Point* data() const { return points_.data(); }

private:
    PointArray() = default;
    std::vector<Point> points_;
};

} // namespace engine
