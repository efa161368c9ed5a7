#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target in a straight line from where it is when the action
// starts to a fixed position, reached exactly at the end.
class MoveTo : public ActionInterval {
public:
    // Autoreleased.
    static MoveTo* create(float duration, Point position);

    void startWithTarget(ActionTarget* target) override;

protected:
    MoveTo(float duration, Point position) : ActionInterval(duration), end_(position) {}
    void update(float t) override;

private:
    Point start_;
    Point end_;
};

} // namespace engine
