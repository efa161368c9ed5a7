/*
 * Blends each colour channel linearly between the colour read from the target in startWithTarget
 * and the fixed end colour, as update receives the progress t.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/ActionTarget.h"

#include <cmath>

namespace engine {

TintTo* TintTo::create(float duration, Color3B color) { return autoreleased(new TintTo(duration, color)); }

TintTo* TintTo::create(float duration, unsigned char red, unsigned char green, unsigned char blue)
{
    return create(duration, Color3B{red, green, blue});
}

void TintTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (target)
        start_ = target->getColor();
}

void TintTo::update(float t)
{
    if (t >= 1) {
        target_->setColor(end_);
        return;
    }
    auto mix = [t](unsigned char from, unsigned char to) {
        // Rounds, since a bare cast would cut the fraction off: from 200 to 101 at t 0.5 gives
        // 150.5, stored as 151.
        return static_cast<unsigned char>(std::lround(from + (static_cast<float>(to) - from) * t));
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

} // namespace engine
