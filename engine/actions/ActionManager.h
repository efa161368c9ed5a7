#pragma once

#include "engine/base/RefPtr.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class ActionTarget;

// Runs actions on their targets, advanced once per frame by the scheduler
// (as its first per-frame update) with the frame's delta.
//
// The manager retains the actions it runs, never their targets: a target's
// destructor removes its actions. While one target's actions are stepped the
// target is kept alive, so a call that drops the last other reference to it
// (removing it from its parent, say) does not pull it away mid-step.
// Actions may add and stop actions, their own included, while they run;
// actions added during an update start stepping with the next update.
//
// Pausing is per target. A target first met through addAction(..., paused)
// starts paused; a node passes "not in a running scene", which is why a
// node that belongs to no scene must be resumed here for its actions to run.
//
// Every node of a scene pauses, resumes and drops its actions here as the
// scene comes and goes, most of them without any action: each of these
// calls is one hash lookup, whatever the number of targets.
class ActionManager {
public:
    static ActionManager& shared();

    // Starts `action` on `target` (it is started at once, so an action that
    // reads its target's state reads it now). Ignored, with an assertion, for
    // a null action or target and for an action that runs already.
    void addAction(Action* action, ActionTarget* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(const ActionTarget* target);
    void removeAction(Action* action);
    // The first action of the target with that tag, if any.
    void removeActionByTag(int tag, const ActionTarget* target);
    // Null when none.
    Action* getActionByTag(int tag, const ActionTarget* target) const;
    // Actions not yet finished, paused ones included.
    int getNumberOfRunningActionsInTarget(const ActionTarget* target) const;

    // No effect on a target that has no actions.
    void pauseTarget(const ActionTarget* target);
    void resumeTarget(const ActionTarget* target);
    bool isTargetPaused(const ActionTarget* target) const;

    void update(float dt);

    // Drops every action and hooks the manager into the scheduler again, for
    // tests that clear the scheduler between cases.
    void reset();

private:
    ActionManager() = default;
    struct TargetEntry {
        ActionTarget* target = nullptr;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;
    };
    std::shared_ptr<TargetEntry> find(const ActionTarget* target) const;
    void removeEntry(const std::shared_ptr<TargetEntry>& entry);
    void removeActionAt(TargetEntry& entry, std::size_t index);
    void hookIntoScheduler();

    // Targets in the order they got their first action; removed ones stay,
    // flagged, until they are the majority (removal is O(1) amortised).
    std::vector<std::shared_ptr<TargetEntry>> targets_;
    std::size_t removedTargets_ = 0;
    std::unordered_map<const ActionTarget*, std::shared_ptr<TargetEntry>> targetIndex_;
};

} // namespace engine
