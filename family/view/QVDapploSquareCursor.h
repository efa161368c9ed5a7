#pragma once

#include "engine/base/Geometry.h"
#include "generic/view/QVGenGuiCursor.h"

// A square frame with an optional centre mark: the board's cursor, and the
// frame that briefly marks the cells under the finger.
//
// One colour and one opacity serve as both the node's own and its displayed
// values: the displayed-value updates from a parent scale the stored values
// themselves, so repeated updates multiply (255, then 128 twice, gives 64).
// Cascading and opacity-modifies-colour are always off.
//
// The frame's lines keep about three pixels per unit of zoom on screen
// (2 up to a total scale of about 0.83, 3 at scale 1, at most 8); the centre
// mark is a plus with arms of 6 points (1 pixel wide below a total scale of
// 0.8, else 2) or, with centerMode2, a dot of radius 6.
class QVDapploSquareCursor : public QVGenGuiCursor {
public:
    // Autoreleased; null when the creation step fails.
    static QVDapploSquareCursor* create(engine::Rect frame, engine::Color3B color);

    // --- virtual operations added after the cursor's, in slot order
    // Recomputes corners, centre and cross points; the rectangle is not kept.
    virtual void setFrame(engine::Rect frame);
    virtual bool getShowCenter() const { return showCenter; }
    virtual void setShowCenter(bool show) { showCenter = show; }
    virtual bool getShowFrame() const { return showFrame; }
    virtual void setShowFrame(bool show) { showFrame = show; }
    virtual bool getCenterMode2() const { return centerMode2; }
    virtual void setCenterMode2(bool mode) { centerMode2 = mode; }
    // The cursor's creation step, then the frame, the colour, opacity 255,
    // the frame shown and no centre mark.
    using QVGenGuiCursor::init;
    virtual bool init(engine::Rect frame, engine::Color3B color);
    // The colour-and-opacity operations.
    unsigned char getOpacity() const override;
    virtual unsigned char getDisplayedOpacity() const;
    void setOpacity(unsigned char opacity) override;
    // cursorOpacity × parentOpacity / 255, truncated.
    virtual void updateDisplayedOpacity(unsigned char parentOpacity);
    engine::Color3B getColor() const override;
    virtual engine::Color3B getDisplayedColor() const;
    void setColor(engine::Color3B color) override;
    // Each component × the parent's component / 255, truncated.
    virtual void updateDisplayedColor(engine::Color3B parentColor);
    virtual bool isCascadeOpacityEnabled() const;
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const;
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool isOpacityModifyRGB() const;

    void draw(engine::NodeRenderer& renderer) override;

    // The product of the node's scale and its ancestors' up to the root.
    float getScaleOnScreen() const;
    // Line widths in points (before the content scale factor) at a total
    // scale: the frame's, and the plus sign's.
    static float frameLineWidthForScale(float scale);
    static float crossLineWidthForScale(float scale);

    engine::Point getCenter() const { return center; }
    // Bottom-left, top-left, top-right, bottom-right.
    const engine::Point* getCorners() const { return corners; }
    // Ends of the horizontal stroke, then of the vertical one.
    const engine::Point* getCrossPoints() const { return crossPoints; }

protected:
    QVDapploSquareCursor() = default;

    bool showCenter = false;
    bool showFrame = true;
    bool centerMode2 = false;
    engine::Point center;
    engine::Point corners[4];
    engine::Point crossPoints[4];
    unsigned char cursorOpacity = 255;
    engine::Color3B cursorColor;
};
