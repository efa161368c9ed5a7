/*
 * Paints many cells with one shared node by moving and recolouring it before each draw. Origins,
 * colours and flags are parallel arrays indexed by cell, and setCellOrigins sizes all three
 * together. Until it has run, no index passes isCell, so showing or hiding a cell does nothing.
 */
#include "family/view/QVDapploCellStamp.h"

#include "engine/scene/NodeRenderer.h"

#include <utility>

QVDapploCellStamp* QVDapploCellStamp::create(engine::Node* prototype)
{
    if (!prototype)
        return nullptr;
    auto* stamp = engine::autoreleased(new QVDapploCellStamp());
    if (!stamp->initWithTexture(nullptr, engine::Rect()))
        return nullptr;
    stamp->setAnchorPoint(engine::Point());
    stamp->prototype_ = prototype;
    return stamp;
}

QVDapploCellStamp::~QVDapploCellStamp() = default;

void QVDapploCellStamp::setCellOrigins(std::vector<engine::Point> origins)
{
    origins_ = std::move(origins);
    colors_.assign(origins_.size(), prototype_->getColor());
    shown_.assign(origins_.size(), 0);
}

void QVDapploCellStamp::showCell(int cell, engine::Color3B color)
{
    if (!isCell(cell))
        return;
    colors_[static_cast<std::size_t>(cell)] = color;
    shown_[static_cast<std::size_t>(cell)] = 1;
}

void QVDapploCellStamp::hideCell(int cell)
{
    if (isCell(cell))
        shown_[static_cast<std::size_t>(cell)] = 0;
}

bool QVDapploCellStamp::isCellShown(int cell) const { return isCell(cell) && shown_[static_cast<std::size_t>(cell)]; }

engine::Color3B QVDapploCellStamp::getCellColor(int cell) const
{
    return isCell(cell) ? colors_[static_cast<std::size_t>(cell)] : prototype_->getColor();
}

void QVDapploCellStamp::draw(engine::NodeRenderer& renderer)
{
    engine::Node& node = *prototype_;
    engine::Color3B own = node.getColor();
    for (std::size_t cell = 0; cell < origins_.size(); ++cell) {
        if (!shown_[cell])
            continue;
        // Position comes before the transform is read, since nodeToParentTransform has to reflect
        // this cell's origin.
        node.setPosition(origins_[cell]);
        node.setColor(colors_[cell]);
        renderer.pushTransform(node.nodeToParentTransform());
        node.draw(renderer);
        renderer.popTransform();
    }
    // The loop leaves the last shown cell's colour on the prototype; setCellOrigins and
    // getCellColor read that colour as the default, so it is put back.
    node.setColor(own);
}
