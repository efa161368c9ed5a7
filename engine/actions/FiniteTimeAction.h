#pragma once

#include "engine/actions/Action.h"

#include <cmath>

namespace engine {

// An action that ends by itself after a known duration (0 for an instant
// action). Sequences and spawns are made of these.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    // A negative or NaN duration means no time at all.
    explicit FiniteTimeAction(float duration) : duration_(std::isnan(duration) || duration < 0 ? 0 : duration) {}

private:
    float duration_;
};

} // namespace engine
