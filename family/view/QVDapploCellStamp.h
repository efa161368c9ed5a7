#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <vector>

// Draws one node, the prototype, at every cell of the board that has no node
// of its own, in that cell's colour: a board of a million cells keeps a
// colour and a flag a cell here instead of a node a cell. The board view
// gives a cell its own node only when something needs one (an animation,
// a colour or a shape the prototype does not have, a caller asking for it)
// and then takes the cell off the stamp.
//
// The prototype is drawn exactly as a node of its kind placed at the cell
// would be (its own transform at the cell's origin), so that a stamped cell
// and a cell with a node of its own look the same. The stamp is a sprite
// without a texture so that a sprite batch takes it as a child; it draws
// nothing of its own.
class QVDapploCellStamp : public engine::Sprite {
public:
    // Autoreleased; null without a prototype. No cells yet.
    static QVDapploCellStamp* create(engine::Node* prototype);

    // The cells' origins in the parent's coordinates (index = cell); every
    // cell starts hidden, in the prototype's colour.
    void setCellOrigins(std::vector<engine::Point> origins);
    int getCellsCount() const { return static_cast<int>(origins_.size()); }

    // A shown cell is drawn in its colour; outside the cells nothing happens.
    void showCell(int cell, engine::Color3B color);
    void hideCell(int cell);
    bool isCellShown(int cell) const;
    engine::Color3B getCellColor(int cell) const;

    void draw(engine::NodeRenderer& renderer) override;

protected:
    QVDapploCellStamp() = default;
    ~QVDapploCellStamp() override;

private:
    bool isCell(int cell) const { return cell >= 0 && cell < getCellsCount(); }

    engine::RefPtr<engine::Node> prototype_;
    std::vector<engine::Point> origins_;
    std::vector<engine::Color3B> colors_;
    std::vector<std::uint8_t> shown_;
};
