#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// An X across a cell: the mark of a cell decided unpainted, and the error
// mark. Drawn in the node's own colour and opacity (not the ones inherited
// from its parents).
class QVDapploZeroXNode : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVDapploZeroXNode* create(engine::Rect frame, engine::Color3B color);

    // The node's creation step; then the frame, the colour, and strokes 1
    // point wide whose ends sit 4 points inside the frame's corners.
    using engine::Node::init;
    bool init(engine::Rect frame, engine::Color3B color);
    virtual engine::Rect getFrame() const { return markFrame; }
    // calcPointsForWidth(1, 4).
    void calcPoints();
    // Sets the stroke width and the inset of the stroke ends from the
    // frame's corners (along both axes), and recomputes the two strokes:
    // bottom-left to top-right, then top-left to bottom-right.
    void calcPointsForWidth(float width, float inset);

    void draw(engine::NodeRenderer& renderer) override;

    const engine::Point* getXPoints() const { return xPoints; }
    float getLineWidth() const { return lineWidth; }
    float getInset() const { return inset; }

protected:
    QVDapploZeroXNode() = default;

    engine::Rect markFrame;
    engine::Point xPoints[4];
    float lineWidth = 1;
    float inset = 4;
};
