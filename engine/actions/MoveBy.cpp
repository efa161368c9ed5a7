/*
 * Places the target relative to the position read at the start, so position changes made by others
 * during the run are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/actions/ActionTarget.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Point offset) { return autoreleased(new MoveBy(duration, offset)); }

void MoveBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (target)
        start_ = target->getPosition();
}

// A start of 10 with an offset of 40 gives 30 at t 0.5.
void MoveBy::update(float t) { target_->setPosition(start_ + offset_ * (t >= 1 ? 1 : t)); }

} // namespace engine
