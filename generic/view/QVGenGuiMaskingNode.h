#pragma once

#include "engine/scene/Node.h"

// Clips everything its children draw to `clippingRegion` (in the node's own
// coordinates, measured from its anchor point), through the canvas's scissor
// rectangle. Masking nodes do not nest: an inner one replaces the outer
// one's rectangle and switches clipping off when it ends.
class QVGenGuiMaskingNode : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVGenGuiMaskingNode* create();
    bool init() override;

    virtual engine::Rect getClippingRegion() const { return clippingRegion; }
    virtual void setClippingRegion(engine::Rect region) { clippingRegion = region; }
    virtual bool getIsEnabled() const { return isEnabled; }
    virtual void setIsEnabled(bool enabled) { isEnabled = enabled; }

    // The region in pixels as of the last visit.
    engine::Rect getScissorRect() const { return scissorRect; }

    void visit(engine::NodeRenderer& renderer) override;

protected:
    QVGenGuiMaskingNode() = default;

    engine::Rect clippingRegion;
    bool isEnabled = true;
    engine::Rect scissorRect;
};
