#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits; in a sequence it puts time between the actions around it.
class DelayTime : public ActionInterval {
public:
    // Autoreleased.
    static DelayTime* create(float duration);

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
};

} // namespace engine
