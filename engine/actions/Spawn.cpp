/*
 * Gives every unfinished child the whole dt, so the children run in parallel and the group ends
 * with the last of them. The base class gets the longest child's duration, or 0 for an empty list.
 * Without a target, or once done, step hands dt back unused.
 */
#include "engine/actions/Spawn.h"

#include "engine/actions/ActionList.h"

#include <algorithm>

namespace engine {

namespace {
float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float longest = 0;
    for (const auto& action : actions)
        longest = std::max(longest, action->getDuration());
    return longest;
}
} // namespace

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(longestDuration(actions)), actions_(std::move(actions))
{
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return autoreleased(new Spawn(actionListOf(actions)));
}

Spawn* Spawn::createWithArray(const Array* actions)
{
    return autoreleased(new Spawn(actionListOf(actions)));
}

void Spawn::startWithTarget(ActionTarget* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
    for (const auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    for (const auto& action : actions_)
        action->stop();
    FiniteTimeAction::stop();
}

float Spawn::step(float dt)
{
    if (done_ || !target_)
        return dt;
    // The rest of the step is what the last part to finish left over.
    float rest = dt;
    bool allDone = true;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Holds its own reference, so the action outlives its step even if that step makes the
        // group let go of it.
        RefPtr<FiniteTimeAction> action = actions_[i];
        if (action->isDone())
            continue;
        float left = action->step(dt);
        if (!target_)
            return left;
        if (action->isDone()) {
            action->stop();
            // The smallest remainder belongs to the child that ran longest: with dt 0.5 and
            // remainders 0.3 and 0.1, the group used 0.4 and returns 0.1.
            rest = std::min(rest, left);
        } else {
            allDone = false;
        }
    }
    if (!allDone)
        return 0;
    done_ = true;
    return rest;
}

} // namespace engine
