/*
 * Turns a set of cells into closed bands and draws them as filled strips. The build step stores
 * all strips in one flat point buffer with a parallel list of lengths, and draw walks both with a
 * running offset. The lengths must therefore add up to the buffer's size, which is why they are
 * cleared and filled together.
 */
#include "family/view/QVDapploGroupNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/PointArray.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/view/QVGenGuiDrawPrimitives.h"
#include "generic/view/QVGenGuiUtils.h"

QVDapploGroupNode* QVDapploGroupNode::create()
{
    auto* node = new QVDapploGroupNode();
    if (!node->init()) {
        // Not yet in an autorelease pool, so the reference from new is dropped here.
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}

QVDapploGroupNode::QVDapploGroupNode() = default;
QVDapploGroupNode::~QVDapploGroupNode() = default;

bool QVDapploGroupNode::init()
{
    if (!engine::Node::init())
        return false;
    outlineWidth = 3;
    group = nullptr;
    clearOutline();
    return true;
}

void QVDapploGroupNode::setGroup(QVGenModelIntSet* newGroup)
{
    if (newGroup == group.get())
        return;
    group = newGroup;
}

void QVDapploGroupNode::clearOutline()
{
    outlinePoints.clear();
    stripSizes.clear();
    stripCount = 0;
    hasOutline = false;
}

void QVDapploGroupNode::buildOutlineWithBoard(const QVDapploGuiBoard* board)
{
    // Cleared before the checks, so an early return cannot leave the previous group's outline
    // showing.
    clearOutline();
    if (!group || !board || !(outlineWidth > 0))
        return;

    engine::AutoreleasePool pool; // the point arrays below live only for the build
    engine::PointArray* corners = engine::PointArray::create(group->count());
    for (int cell : *group) // ascending
        corners->addControlPoint(board->getCellAnchorByIdx(cell));
    engine::Array* polygons = QVGenGuiUtils::getPolygonsOutlineFromGroup(corners, board->getCellSizePub());

    stripCount = polygons->count();
    // Lengths start at zero so that a null polygon, skipped below, counts as an empty strip and
    // does not shift the offsets of later ones.
    stripSizes.assign(static_cast<std::size_t>(stripCount), 0);
    for (int k = 0; k < stripCount; ++k) {
        auto* polygon = polygons->at<engine::PointArray>(k);
        if (!polygon)
            continue;
        // Repeating the first point closes the band at the start corner.
        std::vector<engine::Point> path = polygon->getControlPoints();
        // A square's 4 corners become 5 points; an empty path has no front to repeat.
        if (!path.empty())
            path.push_back(path.front());
        engine::PointArray* strip =
            QVGenGuiUtils::getPolygonStripFromPath(engine::PointArray::create(std::move(path)), outlineWidth);
        stripSizes[static_cast<std::size_t>(k)] = strip->count();
        outlinePoints.insert(outlinePoints.end(), strip->getControlPoints().begin(), strip->getControlPoints().end());
    }
    hasOutline = true;
}

void QVDapploGroupNode::draw(engine::NodeRenderer&)
{
    if (!getHasOutline())
        return;
    engine::Color3B own = getColor();
    engine::Color4F color{own.r / 255.0f, own.g / 255.0f, own.b / 255.0f, getOpacity() / 255.0f};
    std::size_t offset = 0;
    for (int k = 0; k < stripCount; ++k) {
        auto size = static_cast<std::size_t>(stripSizes[static_cast<std::size_t>(k)]);
        drawStripPoly(outlinePoints.data() + offset, static_cast<unsigned>(size), color);
        // With strips of 10 and 14 points, the second starts at offset 10.
        offset += size;
    }
}
