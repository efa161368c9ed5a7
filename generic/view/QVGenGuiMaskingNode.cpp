/*
 * Limits the drawing of a subtree to a rectangle by setting the draw target's scissor around the
 * base class's visit. The region is stored in node coordinates and turned into pixels anew on each
 * enabled visit, so moving the node or changing the region takes effect at the next one.
 */
#include "generic/view/QVGenGuiMaskingNode.h"

#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawTarget.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace {

// Drops the fraction toward zero, so 12.9 gives 12. NaN and infinities give 0, and the clamp comes
// before the cast because converting a float outside int's range is undefined.
int truncated(float value)
{
    return std::isfinite(value) ? static_cast<int>(std::fmax(-1e9f, std::fmin(value, 1e9f))) : 0;
}

} // namespace

QVGenGuiMaskingNode* QVGenGuiMaskingNode::create()
{
    auto* node = new QVGenGuiMaskingNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}

bool QVGenGuiMaskingNode::init()
{
    if (!engine::Node::init())
        return false;
    clippingRegion = engine::Rect();
    isEnabled = true;
    scissorRect = engine::Rect();
    return true;
}

void QVGenGuiMaskingNode::visit(engine::NodeRenderer& renderer)
{
    engine::DrawTarget* target = engine::currentDrawTarget();
    if (isEnabled) {
        engine::Point a = convertToWorldSpaceAR(clippingRegion.origin);
        engine::Point b = convertToWorldSpaceAR(
            clippingRegion.origin + engine::Point(clippingRegion.size.width, clippingRegion.size.height));
        float scale = engine::Director::shared().getContentScaleFactor();
        // World corners (10, 20) and (110, 70) at scale 2 give origin (20, 40) and size 200 by
        // 100. This is stored even when there is no target to clip.
        scissorRect = engine::Rect(a.x * scale, a.y * scale, (b.x - a.x) * scale, (b.y - a.y) * scale);
        if (target) {
            target->setScissorEnabled(true);
            target->setScissorRect(truncated(scissorRect.origin.x), truncated(scissorRect.origin.y),
                                   truncated(scissorRect.size.width), truncated(scissorRect.size.height));
        }
    }
    engine::Node::visit(renderer);
    // Read again: a child may have switched clipping off meanwhile.
    if (isEnabled && target)
        target->setScissorEnabled(false);
}
