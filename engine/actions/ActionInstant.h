#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action of no duration: its whole effect happens in its first step,
// which hands the complete delta on.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(ActionTarget* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    // Called once, while the action has a target.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

} // namespace engine
