#pragma once

#include "engine/scene/Node.h"

// Base of the cursors a board view moves: a node whose position setter holds
// it inside the window (less `boundingOffset` on each side), so a cursor
// pushed by the finger never leaves the screen. The bound applies to the
// position (the anchor), not to what the cursor draws around it.
class QVGenGuiCursor : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVGenGuiCursor* create();
    bool init() override;

    virtual bool getIsBounded() const { return isBounded; }
    virtual void setIsBounded(bool bounded) { isBounded = bounded; }
    virtual float getBoundingOffset() const { return boundingOffset; }
    virtual void setBoundingOffset(float offset) { boundingOffset = offset; }

    // The position the cursor would take for `point` (in the parent's
    // coordinates): the point itself when it needs no correction, when the
    // cursor has no parent or when it is not bounded.
    engine::Point calculatePosition(engine::Point point) const;
    // Every caller that moves the cursor gets the bounded position.
    using engine::Node::setPosition;
    void setPosition(engine::Point point) override;
    // True when `point` needs no correction.
    bool testPosition(engine::Point point) const;
    bool testCurrentPosition() const { return testPosition(getPosition()); }

protected:
    QVGenGuiCursor() = default;

    bool isBounded = true;
    float boundingOffset = 0;
};
