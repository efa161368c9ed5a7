/*
 * Reads both scales at the start and blends each axis on its own towards its end scale.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/ActionTarget.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return autoreleased(new ScaleTo(duration, scale, scale)); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    // Without a target the old start scales stay, which does no harm: step() returns before
    // update() then.
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t)
{
    // Sets the end scales directly, free of rounding from the blend.
    if (t >= 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    // From 1 to 3 at t 0.25 gives 1.5.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

} // namespace engine
