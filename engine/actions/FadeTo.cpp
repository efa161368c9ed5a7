/*
 * Reads the target's opacity at the start and blends linearly from there to the end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/ActionTarget.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, unsigned char opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (target)
        start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (t >= 1) {
        target_->setOpacity(end_);
        return;
    }
    // Computed in float because the difference is negative when fading down: from 200 to 100 at t
    // 0.25 gives 175. Rounding to nearest then avoids the cast's truncation.
    float value = start_ + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<unsigned char>(std::lround(value)));
}

} // namespace engine
