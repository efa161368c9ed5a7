#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target from its scale at the start to a fixed scale (one for
// both axes, or one per axis), reached exactly at the end.
class ScaleTo : public ActionInterval {
public:
    // Autoreleased.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(ActionTarget* target) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

} // namespace engine
