#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionTarget.h"
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {

ActionManager& ActionManager::shared()
{
    // Never destroyed: targets that live as long as the process may still
    // unregister from their destructors at exit.
    static ActionManager* manager = [] {
        auto* made = new ActionManager;
        made->hookIntoScheduler();
        return made;
    }();
    return *manager;
}

void ActionManager::hookIntoScheduler()
{
    // Before every other per-frame update, so that what the frame's updates
    // and timers see is the state the actions left for this frame.
    Scheduler::shared().scheduleUpdate(this, std::numeric_limits<int>::min(), [this](float dt) { update(dt); });
}

std::shared_ptr<ActionManager::TargetEntry> ActionManager::find(const ActionTarget* target) const
{
    auto found = targetIndex_.find(target);
    return found == targetIndex_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, ActionTarget* target, bool paused)
{
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target)
        return;
    assert(!action->getTarget() && "the action runs already: make a new one for each run");
    if (action->getTarget())
        return;
    // Someone may have cleared the scheduler while the manager was idle;
    // joining it again costs nothing then.
    if (targetIndex_.empty())
        hookIntoScheduler();
    std::shared_ptr<TargetEntry> entry = find(target);
    if (!entry) {
        entry = std::make_shared<TargetEntry>();
        entry->target = target;
        entry->paused = paused;
        targets_.push_back(entry);
        targetIndex_.emplace(target, entry);
    }
    RefPtr<Action> keep(action);
    entry->actions.push_back(keep);
    action->startWithTarget(target);
}

void ActionManager::removeEntry(const std::shared_ptr<TargetEntry>& entry)
{
    std::shared_ptr<TargetEntry> keep = entry;
    if (keep->removed)
        return;
    keep->removed = true;
    if (auto found = targetIndex_.find(keep->target); found != targetIndex_.end() && found->second == keep)
        targetIndex_.erase(found);
    if (++removedTargets_ * 2 > targets_.size()) {
        std::erase_if(targets_, [](const auto& held) { return held->removed; });
        removedTargets_ = 0;
    }
    // Stopping may run destructors that call back into the manager; the
    // entry is out of the list by then.
    std::vector<RefPtr<Action>> actions;
    actions.swap(keep->actions);
    for (const auto& action : actions)
        action->stop();
}

void ActionManager::removeActionAt(TargetEntry& entry, std::size_t index)
{
    RefPtr<Action> action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::removeAllActions()
{
    std::vector<std::shared_ptr<TargetEntry>> all(targets_);
    for (const auto& entry : all)
        if (!entry->removed)
            removeEntry(entry);
}

void ActionManager::removeAllActionsFromTarget(const ActionTarget* target)
{
    if (auto entry = find(target))
        removeEntry(entry);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    auto entry = find(action->getTarget());
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].get() == action) {
            removeActionAt(*entry, i);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, const ActionTarget* target)
{
    if (tag == Action::invalidTag)
        return;
    auto entry = find(target);
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i);
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const ActionTarget* target) const
{
    if (tag == Action::invalidTag)
        return nullptr;
    auto entry = find(target);
    if (!entry)
        return nullptr;
    for (const auto& action : entry->actions)
        if (action->getTag() == tag)
            return action.get();
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const ActionTarget* target) const
{
    auto entry = find(target);
    return entry ? static_cast<int>(entry->actions.size()) : 0;
}

void ActionManager::pauseTarget(const ActionTarget* target)
{
    if (auto entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(const ActionTarget* target)
{
    if (auto entry = find(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const ActionTarget* target) const
{
    auto entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    // Snapshots throughout: the actions' effects may add or remove actions
    // and targets, and may destroy targets. Every target's actions are taken
    // before any steps, so that an action started during this update, on
    // whichever target, first steps in the next one.
    std::vector<std::pair<std::shared_ptr<TargetEntry>, std::vector<RefPtr<Action>>>> entries;
    entries.reserve(targets_.size());
    for (const auto& entry : targets_)
        if (!entry->removed)
            entries.emplace_back(entry, entry->actions);
    for (const auto& [entry, actions] : entries) {
        if (entry->removed || entry->paused)
            continue;
        RefPtr<ActionTarget> keepTarget(entry->target);
        for (const auto& action : actions) {
            if (entry->removed || entry->paused)
                break;
            if (action->getTarget() != entry->target) // stopped meanwhile
                continue;
            action->step(dt);
            if (entry->removed || !action->isDone() || action->getTarget() != entry->target)
                continue;
            auto position = std::find_if(entry->actions.begin(), entry->actions.end(),
                                         [&](const RefPtr<Action>& held) { return held.get() == action.get(); });
            if (position != entry->actions.end())
                removeActionAt(*entry, static_cast<std::size_t>(position - entry->actions.begin()));
        }
        if (!entry->removed && entry->actions.empty())
            removeEntry(entry);
    }
}

void ActionManager::reset()
{
    removeAllActions();
    Scheduler::shared().unscheduleUpdate(this);
    hookIntoScheduler();
}

} // namespace engine
