#pragma once

#include "engine/base/Geometry.h"
#include "generic/view/QVGenGuiCursor.h"

// A square frame with an optional centre mark: the board's cursor, and the
// frame that briefly marks the cells under the finger.
//
// One colour and one opacity serve as both the node's own and its displayed
// values: the displayed-value updates from a parent scale the stored values
// themselves, so repeated updates multiply.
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
    virtual bool init(engine::Rect frame, engine::Color3B color);
    // The colour-and-opacity operations.
    unsigned char getOpacity() const override;
    virtual unsigned char getDisplayedOpacity() const;
    void setOpacity(unsigned char opacity) override;
    virtual void updateDisplayedOpacity(unsigned char parentOpacity);
    engine::Color3B getColor() const override;
    virtual engine::Color3B getDisplayedColor() const;
    void setColor(engine::Color3B color) override;
    virtual void updateDisplayedColor(engine::Color3B parentColor);
    virtual bool isCascadeOpacityEnabled() const;
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const;
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool isOpacityModifyRGB() const;

    void draw(engine::NodeRenderer& renderer) override;

    engine::Point getCenter() const { return center; }
    const engine::Point* getCorners() const { return corners; }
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
