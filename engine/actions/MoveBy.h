#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a fixed offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    // Autoreleased.
    static MoveBy* create(float duration, Point offset);

    void startWithTarget(ActionTarget* target) override;

protected:
    MoveBy(float duration, Point offset) : ActionInterval(duration), offset_(offset) {}
    void update(float t) override;

private:
    Point start_;
    Point offset_;
};

} // namespace engine
