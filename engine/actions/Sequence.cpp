#include "engine/actions/Sequence.h"

#include "engine/actions/ActionList.h"

namespace engine {

namespace {
float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float total = 0;
    for (const auto& action : actions)
        total += action->getDuration();
    return total;
}
} // namespace

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(totalDuration(actions)), actions_(std::move(actions))
{
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return autoreleased(new Sequence(actionListOf(actions)));
}

Sequence* Sequence::createWithArray(const Array* actions)
{
    return autoreleased(new Sequence(actionListOf(actions)));
}

void Sequence::startWithTarget(ActionTarget* target)
{
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop()
{
    // Every part, also those that never started, so that a pending call
    // lets go of its objects now.
    for (const auto& action : actions_)
        action->stop();
    FiniteTimeAction::stop();
}

float Sequence::step(float dt)
{
    if (!target_)
        return dt;
    float rest = dt;
    while (current_ < actions_.size()) {
        RefPtr<FiniteTimeAction> action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        rest = action->step(rest);
        if (!target_) // stopped by what the step did (a call that stops its target's actions)
            return rest;
        if (!action->isDone())
            return 0;
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
    return rest;
}

} // namespace engine
