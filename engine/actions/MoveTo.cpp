/*
 * Interpolates between the position read at the start and a fixed end point.
 */
#include "engine/actions/MoveTo.h"

#include "engine/actions/ActionTarget.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Point position) { return autoreleased(new MoveTo(duration, position)); }

void MoveTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (target)
        start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    // The end point is assigned directly at t 1, as start plus difference can miss it by float
    // rounding.
    target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

} // namespace engine
