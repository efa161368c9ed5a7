#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Changes the target's colour from its colour at the start to a fixed one,
// channel by channel, reached exactly at the end.
class TintTo : public ActionInterval {
public:
    // Autoreleased.
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, unsigned char red, unsigned char green, unsigned char blue);

    void startWithTarget(ActionTarget* target) override;

protected:
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
    void update(float t) override;

private:
    Color3B start_;
    Color3B end_;
};

} // namespace engine
