#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Array;

// Runs its actions side by side, all started together; it is done when the
// longest of them is.
class Spawn : public FiniteTimeAction {
public:
    // Autoreleased; null entries are skipped.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // Autoreleased; objects that are not finite-time actions are skipped; a
    // null array gives an empty spawn, done at its first step.
    static Spawn* createWithArray(const Array* actions);

    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    bool done_ = false;
};

} // namespace engine
