#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step maps the time elapsed so
// far onto `update(t)` with t from 0 to 1. The last step always reaches
// exactly 1, so the target ends on the action's end value; an action of no
// duration does all of it in its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(ActionTarget* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    // t in 0..1; called only while the action has a target.
    virtual void update(float t) = 0;

private:
    // Double: a long run of small float deltas would otherwise drift.
    double elapsed_ = 0;
    bool done_ = false;
};

} // namespace engine
