#pragma once

#include "engine/base/Ref.h"

namespace engine {

class ActionTarget;

// Something that changes a target over time, advanced frame by frame by the
// action manager.
//
// Time is carried, not sampled: `step` gets the frame's delta and returns
// the part of it the action did not need, so a sequence hands the rest of a
// frame to its next action and a delay of 0.5 s followed by a call runs the
// call in the frame in which the 0.5 s are reached, not one frame later.
//
// An action runs once, on one target. Running it again restarts it from its
// beginning; make a new action rather than sharing one between targets.
class Action : public Ref {
public:
    static constexpr int invalidTag = -1;

    // Binds the action to the target and starts it from its beginning.
    virtual void startWithTarget(ActionTarget* target);
    // Ends the action early or after it finished: it forgets its target and
    // lets go of what it held for the run (a pending call's objects).
    virtual void stop();
    // Advances by `dt` seconds and returns the unused rest of `dt`, which is
    // only non-zero when the action finished within this step.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;

    // Null before the start and after the stop.
    ActionTarget* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    ActionTarget* target_ = nullptr; // weak: the manager removes actions of a dying target

private:
    int tag_ = invalidTag;
};

} // namespace engine
