#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <limits>

// A coloured path of cells, as path-drawing families keep one per line the
// player draws: cell indexes in path order, ends first and last.
class QVGenModelCellsPath : public engine::Ref {
public:
    // What the cell queries answer when there is no such cell.
    static constexpr int noCell = std::numeric_limits<int>::min();

    explicit QVGenModelCellsPath(uint32_t color);
    // Autoreleased empty path.
    static QVGenModelCellsPath* create(uint32_t color);
    // Autoreleased path of every cell of `cells`, in order: integer objects
    // as they are, string objects read as decimal integers, anything else
    // skipped. A null or empty array gives an empty path.
    static QVGenModelCellsPath* create(uint32_t color, const engine::Array* cells);

    virtual uint32_t getColor() const;
    virtual void setColor(uint32_t color);
    // Integer objects; never null. Owned by the path.
    virtual engine::Array* getCells() const;

    // Autoreleased new path in this path's colour: this path's cells, then
    // the other's. When this path ends on the cell the other starts with,
    // that junction is held once. A null `other` gives a plain copy.
    QVGenModelCellsPath* concat(const QVGenModelCellsPath* other) const;
    // Autoreleased new path with every cell in reverse order.
    QVGenModelCellsPath* reverse() const;

    // noCell when the path is empty.
    int getHead() const;
    int getTail() const;
    int getCount() const;

    void insertHeadCell(int cell);
    void insertTailCell(int cell);
    // The removed cell; noCell, and nothing removed, when empty.
    int removeHeadCell();
    int removeTailCell();

    // The cell after the first occurrence of `cell`; noCell when it does not
    // occur or is the last one.
    int next(int cell) const;
    // The cell before the first occurrence of `cell` from position 1 on;
    // noCell when there is none.
    int prev(int cell) const;

private:
    int cellAt(int position) const;

    uint32_t color_ = 0;
    engine::RefPtr<engine::Array> cells_;
};
