/*
 * Runs execute() in the first step after a start and hands the whole delta back from every step.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(ActionTarget* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt)
{
    if (!done_ && target_) {
        // Set before execute(), so a step made from within the effect cannot run it again.
        done_ = true;
        execute();
    }
    return dt;
}

} // namespace engine
