/*
 * Keeps the transform stack balanced and the scissor rectangle in whole pixels, turned into floats
 * on request.
 */
#include "engine/render/DrawState.h"

#include <algorithm>
#include <cassert>

namespace engine {

void DrawState::pushTransform()
{
    // Starting from a copy lets later changes build on the outer transform, which popTransform
    // brings back.
    transforms_.push_back(transforms_.back());
}

void DrawState::popTransform()
{
    assert(transforms_.size() > 1 && "popTransform without a matching pushTransform");
    // Still guards the bottom entry where asserts are compiled out; back() needs one.
    if (transforms_.size() > 1)
        transforms_.pop_back();
}

void DrawState::setScissorRect(int x, int y, int width, int height)
{
    scissor_ = {x, y, std::max(0, width), std::max(0, height)};
}

Rect DrawState::getScissorRect() const
{
    return Rect(static_cast<float>(scissor_.x), static_cast<float>(scissor_.y), static_cast<float>(scissor_.width),
                static_cast<float>(scissor_.height));
}

} // namespace engine
