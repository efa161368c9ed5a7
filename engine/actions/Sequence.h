#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class Array;

// Runs its actions one after the other. Each starts when the one before it
// finished, in the same step, with the rest of that step's time, so an
// action that reads the target's state when it starts (a move-to, say) sees
// the state its predecessor left.
class Sequence : public FiniteTimeAction {
public:
    // Autoreleased; null entries are skipped. An empty sequence is done at
    // its first step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Autoreleased; objects of the array that are not finite-time actions
    // are skipped. A null array gives an empty sequence.
    static Sequence* createWithArray(const Array* actions);

    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }

protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
