/*
 * Draws a rectangle outline and an optional centre mark with direct line calls, using points
 * worked out when the frame is set rather than at each draw. Creation runs init, which goes
 * through the setters, so the points and the tint are in place before the first draw. Each draw
 * multiplies the scales up the parent chain again, so a zoom changes the line widths while the
 * stored points stay the same.
 */
#include "family/view/QVDapploSquareCursor.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Director.h"
#include "generic/view/QVGenGuiDrawPrimitives.h"

#include <cmath>

namespace {

// Half the length of the centre cross, and the radius of the centre dot.
constexpr float centerMarkSize = 6;
constexpr unsigned centerDotSegments = 20;
constexpr float maxFrameWidth = 8;

// value × factor / 255 in double precision, truncated. The factor is at most
// 255, so the result stays within a byte.
unsigned char scaledComponent(unsigned char value, unsigned char factor)
{
    // A factor of 255 divides to exactly 1.0 and leaves the value unchanged; 200 with a factor of
    // 128 gives 100.39, stored as 100.
    return static_cast<unsigned char>(static_cast<double>(value) * (static_cast<double>(factor) / 255.0));
}

} // namespace

QVDapploSquareCursor* QVDapploSquareCursor::create(engine::Rect frame, engine::Color3B color)
{
    auto* cursor = new QVDapploSquareCursor();
    if (!cursor->init(frame, color)) {
        cursor->release();
        return nullptr;
    }
    // The reference from new passes to the autorelease pool here, so a caller that keeps the
    // cursor must retain it or add it to a parent.
    return engine::autoreleased(cursor);
}

bool QVDapploSquareCursor::init(engine::Rect frame, engine::Color3B color)
{
    if (!QVGenGuiCursor::init())
        return false;
    setFrame(frame);
    setColor(color);
    setOpacity(255);
    showCenter = false;
    showFrame = true;
    centerMode2 = false;
    return true;
}

void QVDapploSquareCursor::setFrame(engine::Rect frame)
{
    // The corner order matters: draw() pairs the points by index. A 30 × 30 frame at (10, 20)
    // gives corners (10, 20), (10, 50), (40, 50), (40, 20), centre (25, 35) and a horizontal
    // stroke from (19, 35) to (31, 35). The cross ignores the frame's size, so it sticks out of a
    // frame under 12 points wide.
    float x = frame.origin.x, y = frame.origin.y;
    float w = frame.size.width, h = frame.size.height;
    corners[0] = engine::Point(x, y);
    corners[1] = engine::Point(x, y + h);
    corners[2] = engine::Point(x + w, y + h);
    corners[3] = engine::Point(x + w, y);
    center = engine::Point(frame.getMidX(), frame.getMidY());
    crossPoints[0] = engine::Point(center.x - centerMarkSize, center.y);
    crossPoints[1] = engine::Point(center.x + centerMarkSize, center.y);
    crossPoints[2] = engine::Point(center.x, center.y - centerMarkSize);
    crossPoints[3] = engine::Point(center.x, center.y + centerMarkSize);
}

unsigned char QVDapploSquareCursor::getOpacity() const { return cursorOpacity; }
unsigned char QVDapploSquareCursor::getDisplayedOpacity() const { return cursorOpacity; }
void QVDapploSquareCursor::setOpacity(unsigned char opacity) { cursorOpacity = opacity; }

void QVDapploSquareCursor::updateDisplayedOpacity(unsigned char parentOpacity)
{
    // The product replaces the stored opacity, so a later call with 255 does not bring the earlier
    // value back; setOpacity() does.
    cursorOpacity = scaledComponent(cursorOpacity, parentOpacity);
}

engine::Color3B QVDapploSquareCursor::getColor() const { return cursorColor; }
engine::Color3B QVDapploSquareCursor::getDisplayedColor() const { return cursorColor; }
void QVDapploSquareCursor::setColor(engine::Color3B color) { cursorColor = color; }

void QVDapploSquareCursor::updateDisplayedColor(engine::Color3B parentColor)
{
    cursorColor.r = scaledComponent(cursorColor.r, parentColor.r);
    cursorColor.g = scaledComponent(cursorColor.g, parentColor.g);
    cursorColor.b = scaledComponent(cursorColor.b, parentColor.b);
}

bool QVDapploSquareCursor::isCascadeOpacityEnabled() const { return false; }
void QVDapploSquareCursor::setCascadeOpacityEnabled(bool) {}
bool QVDapploSquareCursor::isCascadeColorEnabled() const { return false; }
void QVDapploSquareCursor::setCascadeColorEnabled(bool) {}
void QVDapploSquareCursor::setOpacityModifyRGB(bool) {}
bool QVDapploSquareCursor::isOpacityModifyRGB() const { return false; }

float QVDapploSquareCursor::getScaleOnScreen() const
{
    // Without a parent the result is the node's own scale; a scale of 1 under parents at 0.5 and
    // 1.5 gives 0.75.
    float scale = getScale();
    for (const engine::Node* node = getParent(); node; node = node->getParent())
        scale *= node->getScale();
    return scale;
}

float QVDapploSquareCursor::frameLineWidthForScale(float scale)
{
    // fmax rather than std::max: a scale that is not a number gives the
    // thinnest frame instead of a width that is not one either.
    float nearest = std::round(std::fmax(3 * scale, 2.0f)); // halves away from zero
    // Scale 1.5 gives 4.5, rounded to 5; scale 3 gives 9, cut to 8.
    return std::fmin(nearest, maxFrameWidth);
}

float QVDapploSquareCursor::crossLineWidthForScale(float scale)
{
    // In double precision: a scale of 0.8f is a little above 0.8 and gets
    // the wider plus.
    return static_cast<double>(scale) < 0.8 ? 1.0f : 2.0f;
}

void QVDapploSquareCursor::draw(engine::NodeRenderer&)
{
    float scale = getScaleOnScreen();
    float contentScale = engine::Director::shared().getContentScaleFactor();
    engine::Color4F color{cursorColor.r / 255.0f, cursorColor.g / 255.0f, cursorColor.b / 255.0f,
                          cursorOpacity / 255.0f};

    if (showFrame) {
        float width = frameLineWidthForScale(scale);
        // Line width is drawing state, so it is set before the lines: at scale 1 with a content
        // scale factor of 2, it is 3 × 2 = 6.
        engine::draw::lineWidth(width * contentScale);
        engine::draw::drawColor4F(color.r, color.g, color.b, color.a);
        engine::draw::pointSize(width);
        engine::draw::drawLine(corners[0], corners[1]); // left
        engine::draw::drawLine(corners[2], corners[3]); // right
        engine::draw::drawLine(corners[0], corners[3]); // bottom
        engine::draw::drawLine(corners[1], corners[2]); // top
    }

    if (showCenter) {
        // centerMode2 matters only while showCenter is on. The dot receives its colour as an
        // argument, so this branch leaves the current draw colour alone.
        if (centerMode2) {
            engine::draw::lineWidth(1);
            drawSolidCircle(center, centerMarkSize, centerDotSegments, color);
        } else {
            // Width and colour are set again because the frame branch may have been skipped, or
            // may have left its own wider line.
            engine::draw::lineWidth(crossLineWidthForScale(scale) * contentScale);
            engine::draw::drawColor4F(color.r, color.g, color.b, color.a);
            engine::draw::drawLine(crossPoints[0], crossPoints[1]);
            engine::draw::drawLine(crossPoints[2], crossPoints[3]);
        }
    }
}
