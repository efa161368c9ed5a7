/*
 * Draws two crossing diagonal strokes inside a stored frame. The stroke ends are computed from the
 * frame and an inset when the node is created or its width changes, and draw() only reads them.
 */
#include "family/view/QVDapploZeroXNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Director.h"

QVDapploZeroXNode* QVDapploZeroXNode::create(engine::Rect frame, engine::Color3B color)
{
    auto* node = new QVDapploZeroXNode();
    if (!node->init(frame, color)) {
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}

bool QVDapploZeroXNode::init(engine::Rect frame, engine::Color3B color)
{
    if (!engine::Node::init())
        return false;
    // The frame must be stored before calcPoints(), which derives the stroke ends from it.
    markFrame = frame;
    lineWidth = 1;
    inset = 4;
    setColor(color);
    calcPoints();
    return true;
}

// Calling this drops any width and inset chosen earlier.
void QVDapploZeroXNode::calcPoints() { calcPointsForWidth(1, 4); }

void QVDapploZeroXNode::calcPointsForWidth(float width, float newInset)
{
    lineWidth = width;
    inset = newInset;
    float x = markFrame.origin.x, y = markFrame.origin.y;
    float w = markFrame.size.width, h = markFrame.size.height;
    // Points 0 and 1 form one stroke, 2 and 3 the other. A 20 × 20 frame at the origin with inset
    // 4 gives (4, 4) to (16, 16) and (4, 16) to (16, 4).
    xPoints[0] = engine::Point(x + inset, y + inset);
    xPoints[1] = engine::Point(x + w - inset, y + h - inset);
    xPoints[2] = engine::Point(x + inset, y + h - inset);
    xPoints[3] = engine::Point(x + w - inset, y + inset);
}

void QVDapploZeroXNode::draw(engine::NodeRenderer&)
{
    engine::Color3B color = getColor();
    engine::draw::drawColor4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getOpacity() / 255.0f);
    engine::draw::lineWidth(lineWidth * engine::Director::shared().getContentScaleFactor());
    engine::draw::drawLine(xPoints[0], xPoints[1]);
    engine::draw::drawLine(xPoints[2], xPoints[3]);
}
