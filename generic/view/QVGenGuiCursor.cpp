/*
 * Holds a node's position inside the window by overriding the position setter: the point goes to
 * window space, is clamped there and comes back in the parent's space.
 */
#include "generic/view/QVGenGuiCursor.h"

#include "engine/scene/Director.h"
#include "generic/view/QVGenGuiUtils.h"

QVGenGuiCursor* QVGenGuiCursor::create()
{
    auto* cursor = new QVGenGuiCursor();
    if (!cursor->init()) {
        cursor->release();
        return nullptr;
    }
    return engine::autoreleased(cursor);
}

bool QVGenGuiCursor::init()
{
    if (!engine::Node::init())
        return false;
    isBounded = true;
    boundingOffset = 0;
    return true;
}

engine::Point QVGenGuiCursor::calculatePosition(engine::Point point) const
{
    engine::Node* parent = getParent();
    if (!parent || !isBounded)
        return point;
    engine::Size window = engine::Director::shared().getWinSize();
    float o = boundingOffset;
    // With a window 100 wide and an offset of 10, x may run from 10 to 90: the width loses the
    // offset twice, once per side.
    engine::Rect allowed = o != 0 ? engine::Rect(o, o, window.width - 2 * o, window.height - 2 * o)
                                  : engine::Rect(0, 0, window.width, window.height);
    engine::Point inWindow = parent->convertToWorldSpace(point);
    engine::Point bounded = QVGenGuiUtils::boundPoint(inWindow, allowed);
    if (bounded == inWindow)
        return point; // exactly as given, not converted there and back
    return parent->convertToNodeSpace(bounded);
}

void QVGenGuiCursor::setPosition(engine::Point point)
{
    engine::Node::setPosition(calculatePosition(point));
}

// Exact comparison works because calculatePosition hands back an uncorrected point untouched,
// without conversion rounding.
bool QVGenGuiCursor::testPosition(engine::Point point) const
{
    return calculatePosition(point) == point;
}
