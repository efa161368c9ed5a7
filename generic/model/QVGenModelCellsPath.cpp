/*
 * Keeps cell indexes in path order together with a colour, and offers edits at both ends,
 * neighbour lookups and joined or reversed copies. Reads of single cells go through cellAt, which
 * answers noCell where there is no integer object. Both concat and reverse start from a copy made
 * by create, so the path they are called on stays unchanged.
 */
#include "generic/model/QVGenModelCellsPath.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "generic/model/QVGenModelUtils.h"

QVGenModelCellsPath::QVGenModelCellsPath(uint32_t color) : color_(color), cells_(engine::Array::create()) {}

QVGenModelCellsPath* QVGenModelCellsPath::create(uint32_t color)
{
    return engine::autoreleased(new QVGenModelCellsPath(color));
}

QVGenModelCellsPath* QVGenModelCellsPath::create(uint32_t color, const engine::Array* cells)
{
    QVGenModelCellsPath* path = create(color);
    if (!cells)
        return path;
    // Every cell is copied, the last one included: concat and reverse are
    // built on this copy, and a path that lost its end cell would no longer
    // reach the cell it was drawn to.
    path->cells_->reserve(cells->count());
    // Skipped elements leave no gap, so the path can be shorter than the array: integer 4, an
    // object of another class and string "7" give the cells 4, 7.
    for (const auto& object : *cells) {
        if (auto* integer = dynamic_cast<engine::Integer*>(object.get()))
            path->cells_->addObject(integer);
        else if (auto* string = dynamic_cast<engine::String*>(object.get()))
            path->cells_->addObject(engine::Integer::create(QVGenModelUtils::parseDecimalInt(string->str())));
    }
    return path;
}

uint32_t QVGenModelCellsPath::getColor() const { return color_; }
void QVGenModelCellsPath::setColor(uint32_t color) { color_ = color; }
// This is the path's own array, so edits made through it change the path.
engine::Array* QVGenModelCellsPath::getCells() const { return cells_; }

QVGenModelCellsPath* QVGenModelCellsPath::concat(const QVGenModelCellsPath* other) const
{
    QVGenModelCellsPath* path = create(color_, cells_);
    if (!other || other->cells_->empty())
        return path;
    // Two paths joined at a shared cell must not hold that cell twice, or
    // walking the result would step from the cell to itself.
    int first = (getCount() > 0 && getTail() == other->getHead()) ? 1 : 0;
    // Joining 1, 2, 3 with 3, 4 starts at 1 and gives 1, 2, 3, 4; joining it with 5, 6 starts at 0
    // and keeps both. Only the copy grows here, so a path can also be joined to itself.
    for (int i = first; i < other->cells_->count(); ++i)
        path->cells_->addObject(other->cells_->objectAtIndex(i));
    return path;
}

QVGenModelCellsPath* QVGenModelCellsPath::reverse() const
{
    QVGenModelCellsPath* path = create(color_, cells_);
    path->cells_->reverseObjects();
    return path;
}

int QVGenModelCellsPath::cellAt(int position) const
{
    // Callers count on a null for positions outside the array: getTail asks for -1 on an empty
    // path, and next asks for one past the last cell.
    auto* integer = cells_->at<engine::Integer>(position);
    return integer ? integer->getValue() : noCell;
}

int QVGenModelCellsPath::getHead() const { return cellAt(0); }
int QVGenModelCellsPath::getTail() const { return cellAt(cells_->count() - 1); }
int QVGenModelCellsPath::getCount() const { return cells_->count(); }

void QVGenModelCellsPath::insertHeadCell(int cell) { cells_->insertObject(engine::Integer::create(cell), 0); }
void QVGenModelCellsPath::insertTailCell(int cell) { cells_->addObject(engine::Integer::create(cell)); }

int QVGenModelCellsPath::removeHeadCell()
{
    // Read before the removal, since afterwards position 0 belongs to the following cell.
    int cell = getHead();
    if (!cells_->empty())
        cells_->removeObjectAtIndex(0);
    return cell;
}

int QVGenModelCellsPath::removeTailCell()
{
    int cell = getTail();
    if (!cells_->empty())
        cells_->removeLastObject();
    return cell;
}

int QVGenModelCellsPath::next(int cell) const
{
    for (int i = 0; i < cells_->count(); ++i) {
        if (cellAt(i) == cell)
            return cellAt(i + 1);
    }
    return noCell;
}

int QVGenModelCellsPath::prev(int cell) const
{
    // Starting at 1 skips the head, which has no predecessor, and lets a closed path work: in 5,
    // 6, 7, 5 the cell before 5 is 7, while next gives 6.
    for (int i = 1; i < cells_->count(); ++i) {
        if (cellAt(i) == cell)
            return cellAt(i - 1);
    }
    return noCell;
}
