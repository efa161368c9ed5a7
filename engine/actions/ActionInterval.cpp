/*
 * Adds up the deltas since the start, turns them into update(t) and hands back the time past the
 * duration.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ActionInterval::startWithTarget(ActionTarget* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float ActionInterval::step(float dt)
{
    if (done_ || !target_)
        return dt;
    // A broken delta (negative, NaN) counts as no time.
    if (std::isfinite(dt) && dt > 0)
        elapsed_ += dt;
    double duration = getDuration();
    // Tested before the division below, so a duration of 0 never divides. With 0.4 s elapsed of
    // 0.5, a delta of 0.2 gives update(1) and returns about 0.1.
    if (elapsed_ >= duration) {
        done_ = true;
        update(1);
        return static_cast<float>(elapsed_ - duration);
    }
    update(static_cast<float>(elapsed_ / duration));
    return 0;
}

} // namespace engine
