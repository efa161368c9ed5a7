#include "family/view/QVDapploZeroXNode.h"

#include "engine/base/AutoreleasePool.h"

// TODO(view nodes): the whole file.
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
    markFrame = frame;
    setColor(color);
    calcPoints();
    return true;
}
void QVDapploZeroXNode::calcPoints() { calcPointsForWidth(1, 4); }
void QVDapploZeroXNode::calcPointsForWidth(float width, float newInset)
{
    lineWidth = width;
    inset = newInset;
}
void QVDapploZeroXNode::draw(engine::NodeRenderer&) {}
