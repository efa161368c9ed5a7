#include "engine/actions/ActionInterval.h"

#include <algorithm>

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
    elapsed_ += std::max(dt, 0.0f);
    double duration = getDuration();
    if (elapsed_ >= duration) {
        done_ = true;
        update(1);
        return static_cast<float>(elapsed_ - duration);
    }
    update(static_cast<float>(elapsed_ / duration));
    return 0;
}

} // namespace engine
