// Board points to cells and back, and the cursor.
//
// Cell (row, col) covers x from col × cs to (col + 1) × cs and y from
// (rows − 1 − row) × cs to (rows − row) × cs: row 0 is at the top, board y
// runs upwards. The arithmetic runs in 64 bits and floors are clamped, so
// that a point or a position from outside (a NaN, a stored row of two
// billion) gives a place far off the board instead of undefined behaviour.

#include "generic/view/QVGenGuiBoard.h"

#include "generic/model/QVGenModelBoard.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/view/QVGenGuiUtils.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Far enough off any board, and small enough that rows − 1 − value and
// value × cs stay inside 64 bits and rows − 1 − value inside 32.
constexpr double farOff = 1 << 29;

// ⌊value⌋, clamped to ±farOff; NaN counts as far off on the negative side.
std::int64_t floorClamped(float value)
{
    double floored = std::floor(static_cast<double>(value));
    if (!(floored > -farOff))
        return static_cast<std::int64_t>(-farOff);
    if (floored > farOff)
        return static_cast<std::int64_t>(farOff);
    return static_cast<std::int64_t>(floored);
}

} // namespace

QVGenModelPosition* QVGenGuiBoard::getCellPositionAt(engine::Point point) const
{
    float cs = static_cast<float>(cellSize());
    std::int64_t row = rowsCount() - 1 - floorClamped(point.y / cs);
    std::int64_t col = floorClamped(point.x / cs);
    return QVGenModelPosition::create(static_cast<int>(row), static_cast<int>(col));
}

QVGenModelPosition* QVGenGuiBoard::getCursorPositionAt(engine::Point point) const { return getCellPositionAt(point); }

int QVGenGuiBoard::getCellIndexAt(engine::Point point) const
{
    QVGenModelPosition* position = getCellPositionAt(point);
    if (!modelBoard)
        return INT_MIN;
    return modelBoard->getCellIndex(position->getRow(), position->getCol());
}

bool QVGenGuiBoard::getIsPointOnBoard(engine::Point point) const { return getCellIndexAt(point) >= 0; }

engine::Point QVGenGuiBoard::getCellAnchorAt(engine::Point point) const
{
    std::int64_t cs = cellSize();
    float fcs = static_cast<float>(cs);
    return engine::Point(static_cast<float>(floorClamped(point.x / fcs) * cs),
                         static_cast<float>(floorClamped(point.y / fcs) * cs));
}

engine::Point QVGenGuiBoard::getCellCenterAt(engine::Point point) const
{
    std::int64_t cs = cellSize();
    double fcs = static_cast<double>(cs);
    double half = fcs / 2;
    double x = static_cast<double>(floorClamped(point.x / static_cast<float>(cs))) * fcs + half;
    double y = static_cast<double>(floorClamped(point.y / static_cast<float>(cs))) * fcs + half;
    return engine::Point(static_cast<float>(std::trunc(x)), static_cast<float>(std::trunc(y)));
}

engine::Point QVGenGuiBoard::getCellAnchorByPosition(const QVGenModelPosition* position) const
{
    if (!position)
        return engine::Point();
    std::int64_t cs = cellSize();
    std::int64_t x = static_cast<std::int64_t>(position->getCol()) * cs;
    std::int64_t y = (static_cast<std::int64_t>(rowsCount()) - 1 - position->getRow()) * cs;
    return engine::Point(static_cast<float>(x), static_cast<float>(y));
}

engine::Point QVGenGuiBoard::getCellCenterByPosition(const QVGenModelPosition* position) const
{
    float half = static_cast<float>(cellSize()) / 2;
    return getCellAnchorByPosition(position) + engine::Point(half, half);
}

engine::Point QVGenGuiBoard::getCellAnchorByIndex(int index) const
{
    if (!modelBoard)
        return getCellAnchorByPosition(QVGenModelPosition::nullPosition());
    return getCellAnchorByPosition(modelBoard->getCellPosition(index));
}

engine::Point QVGenGuiBoard::getCellCenterByIndex(int index) const
{
    float half = static_cast<float>(cellSize()) / 2;
    return getCellAnchorByIndex(index) + engine::Point(half, half);
}

void QVGenGuiBoard::refreshCursorLocation(engine::Point delta)
{
    if (!cursor)
        return;
    cursor->setVisible(!isModelSolved());
    if (delta != engine::Point())
        cursor->setPosition(boundToCursorBounds(cursor->getPosition() + delta));
    if (modelBoard)
        modelBoard->setSelectedCell(getCellPositionAt(cursor->getPosition()));
}
