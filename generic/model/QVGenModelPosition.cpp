/*
 * Implements a changeable row and column pair that compares by value and can be moved in two ways:
 * offset returns a new position, add changes this one. One shared instance with INT_MIN in both
 * fields stands for no cell. Each method that changes a position compares itself with that
 * instance first, so the marker stays intact for its other holders.
 */
#include "generic/model/QVGenModelPosition.h"

#include "generic/model/QVGenModelUtils.h"

#include <climits>

namespace {
// Wraps instead of overflowing: the null position may be moved too, and
// signed overflow is undefined.
int wrappingAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
} // namespace

QVGenModelPosition* QVGenModelPosition::create() { return engine::autoreleased(new QVGenModelPosition(-1, -1)); }

QVGenModelPosition* QVGenModelPosition::create(int row, int col)
{
    return engine::autoreleased(new QVGenModelPosition(row, col));
}

QVGenModelPosition* QVGenModelPosition::nullPosition()
{
    // The static is set up once, on the first call. Unlike the create methods this skips
    // autoreleased, so no pool drops the reference.
    static QVGenModelPosition* shared = [] {
        auto* position = new QVGenModelPosition(INT_MIN, INT_MIN);
        position->markProcessLifetime();
        return position;
    }();
    return shared;
}

QVGenModelPosition* QVGenModelPosition::copy() const { return new QVGenModelPosition(row_, col_); }

bool QVGenModelPosition::isEqual(const engine::Ref* object) const
{
    return isEqualToPosition(dynamic_cast<const QVGenModelPosition*>(object));
}

bool QVGenModelPosition::isEqualToPosition(const QVGenModelPosition* position) const
{
    // Fields are compared, not addresses, so a copy of the null position still equals it, although
    // the copy can be changed.
    return position && position->getRow() == row_ && position->getCol() == col_;
}

engine::String* QVGenModelPosition::mapKey() const { return mapKey(row_, col_); }

engine::String* QVGenModelPosition::mapKey(int row, int col) { return QVGenModelUtils::generateMapKey(row, col); }

QVGenModelPosition* QVGenModelPosition::offset(int rowDelta, int colDelta) const
{
    // Moving the null position by a non-zero delta gives an ordinary position that no longer
    // equals it: INT_MIN - 1 wraps to INT_MAX.
    return create(wrappingAdd(row_, rowDelta), wrappingAdd(col_, colDelta));
}

void QVGenModelPosition::setRow(int row)
{
    if (this != nullPosition())
        row_ = row;
}

void QVGenModelPosition::setCol(int col)
{
    if (this != nullPosition())
        col_ = col;
}

void QVGenModelPosition::add(int rowDelta, int colDelta)
{
    if (this == nullPosition())
        return;
    row_ = wrappingAdd(row_, rowDelta);
    col_ = wrappingAdd(col_, colDelta);
}
