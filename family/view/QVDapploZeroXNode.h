#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// An X across a cell: the mark of a cell decided unpainted, and the error
// mark.
class QVDapploZeroXNode : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVDapploZeroXNode* create(engine::Rect frame, engine::Color3B color);

    bool init(engine::Rect frame, engine::Color3B color);
    virtual engine::Rect getFrame() const { return markFrame; }
    // calcPointsForWidth(1, 4).
    void calcPoints();
    // Sets the stroke width and the inset of the stroke ends from the
    // frame's corners, and recomputes the two strokes.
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
