#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <vector>

class QVDapploGuiBoard;
class QVGenModelIntSet;

// A thick outline around a group of cells (the cells of a shown move hint):
// one closed strip per connected boundary of the group (holes included), a
// band `outlineWidth` points wide centred on the cells' edges, filled in the
// node's own colour and opacity.
//
// The outline is built on request from the board view's cell anchors, not
// on every change: a new group or width shows at the next build.
class QVDapploGroupNode : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVDapploGroupNode* create();

    // Width 3, no group, no outline.
    bool init() override;

    // --- virtual operations added, in slot order
    virtual float getWidth() const { return outlineWidth; }
    virtual void setWidth(float width) { outlineWidth = width; }
    virtual QVGenModelIntSet* getGroup() const { return group.get(); }
    // Keeps a reference to the set (null lets it go). Takes effect at the
    // next build.
    virtual void setGroup(QVGenModelIntSet* newGroup);
    // An outline was built and not cleared since (also one with no strips,
    // from an empty group).
    virtual bool getHasOutline() const { return hasOutline; }

    void clearOutline();
    // Rebuilds the outline of the group's cells from the board's cell
    // anchors and cell size. Without a group, without a board or with a
    // width that is not positive, the node is left without an outline.
    void buildOutlineWithBoard(const QVDapploGuiBoard* board);

    void draw(engine::NodeRenderer& renderer) override;

    // The points of all strips, strip after strip.
    const std::vector<engine::Point>& getOutlinePoints() const { return outlinePoints; }
    // The number of points of each strip.
    const std::vector<int>& getStripSizes() const { return stripSizes; }
    int getStripCount() const { return stripCount; }

protected:
    QVDapploGroupNode();
    ~QVDapploGroupNode() override;

    float outlineWidth = 3;
    engine::RefPtr<QVGenModelIntSet> group;
    std::vector<engine::Point> outlinePoints;
    std::vector<int> stripSizes;
    int stripCount = 0;
    bool hasOutline = false;
};
