#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Changes the target's opacity from its value at the start to a fixed one
// (0 transparent, 255 opaque), reached exactly at the end.
class FadeTo : public ActionInterval {
public:
    // Autoreleased.
    static FadeTo* create(float duration, unsigned char opacity);

    void startWithTarget(ActionTarget* target) override;

protected:
    FadeTo(float duration, unsigned char opacity) : ActionInterval(duration), end_(opacity) {}
    void update(float t) override;

private:
    unsigned char start_ = 255;
    unsigned char end_;
};

} // namespace engine
