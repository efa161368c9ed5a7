#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <vector>

class QVDapploGuiBoard;
class QVGenModelIntSet;

// A thick outline around a group of cells (the cells of a shown move hint):
// one closed strip per connected boundary of the group.
class QVDapploGroupNode : public engine::Node {
public:
    // Autoreleased; null when the creation step fails.
    static QVDapploGroupNode* create();

    bool init() override;

    // --- virtual operations added, in slot order
    virtual float getWidth() const { return outlineWidth; }
    virtual void setWidth(float width) { outlineWidth = width; }
    virtual QVGenModelIntSet* getGroup() const { return group.get(); }
    // Takes effect at the next build.
    virtual void setGroup(QVGenModelIntSet* newGroup);
    // An outline was built and not cleared since (also one with no strips).
    virtual bool getHasOutline() const { return hasOutline; }

    void clearOutline();
    void buildOutlineWithBoard(const QVDapploGuiBoard* board);

    void draw(engine::NodeRenderer& renderer) override;

    const std::vector<engine::Point>& getOutlinePoints() const { return outlinePoints; }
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
