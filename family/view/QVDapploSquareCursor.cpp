#include "family/view/QVDapploSquareCursor.h"

#include "engine/base/AutoreleasePool.h"

// TODO(view nodes): the whole file.
QVDapploSquareCursor* QVDapploSquareCursor::create(engine::Rect frame, engine::Color3B color)
{
    auto* cursor = new QVDapploSquareCursor();
    if (!cursor->init(frame, color)) {
        cursor->release();
        return nullptr;
    }
    return engine::autoreleased(cursor);
}
void QVDapploSquareCursor::setFrame(engine::Rect) {}
bool QVDapploSquareCursor::init(engine::Rect frame, engine::Color3B color)
{
    if (!QVGenGuiCursor::init())
        return false;
    setFrame(frame);
    cursorColor = color;
    return true;
}
unsigned char QVDapploSquareCursor::getOpacity() const { return cursorOpacity; }
unsigned char QVDapploSquareCursor::getDisplayedOpacity() const { return cursorOpacity; }
void QVDapploSquareCursor::setOpacity(unsigned char opacity) { cursorOpacity = opacity; }
void QVDapploSquareCursor::updateDisplayedOpacity(unsigned char) {}
engine::Color3B QVDapploSquareCursor::getColor() const { return cursorColor; }
engine::Color3B QVDapploSquareCursor::getDisplayedColor() const { return cursorColor; }
void QVDapploSquareCursor::setColor(engine::Color3B color) { cursorColor = color; }
void QVDapploSquareCursor::updateDisplayedColor(engine::Color3B) {}
bool QVDapploSquareCursor::isCascadeOpacityEnabled() const { return false; }
void QVDapploSquareCursor::setCascadeOpacityEnabled(bool) {}
bool QVDapploSquareCursor::isCascadeColorEnabled() const { return false; }
void QVDapploSquareCursor::setCascadeColorEnabled(bool) {}
void QVDapploSquareCursor::setOpacityModifyRGB(bool) {}
bool QVDapploSquareCursor::isOpacityModifyRGB() const { return false; }
void QVDapploSquareCursor::draw(engine::NodeRenderer&) {}
