#include "generic/model/QVGenModelMutableBridgesMap.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUtils.h"

#include <algorithm>
#include <limits>

namespace {

bool isOnBoard(const QVGenModelPosition* position)
{
    return position && position->getRow() != std::numeric_limits<int>::min() &&
           position->getCol() != std::numeric_limits<int>::min();
}

bool isEndOf(int row, int col, const QVGenModelPosition* end)
{
    return end && end->getRow() == row && end->getCol() == col;
}

} // namespace

QVGenModelMutableBridgesMap* QVGenModelMutableBridgesMap::create()
{
    return engine::autoreleased(new QVGenModelMutableBridgesMap());
}

int QVGenModelMutableBridgesMap::addBridge(int a, int b, const QVGenModelBoard* board)
{
    // End cells index the islands array, so an end that is not a cell of the
    // board (a negative or absurdly large index from a broken file) would
    // make that array grow to match it: such a bridge is refused whole.
    if (!board)
        return -1;
    QVGenModelPosition* positionA = board->getCellPosition(a);
    QVGenModelPosition* positionB = board->getCellPosition(b);
    if (!isOnBoard(positionA) || !isOnBoard(positionB))
        return -1;

    int index = bridgesCount_;
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    bridgeByEnds_->setObject(engine::Integer::create(index), QVGenModelUtils::generateMapKey(lo, hi)->str());
    QVGenModelUtils::safeArrayInsertObject(bridgeStarts_, engine::Integer::create(lo), static_cast<unsigned>(index));
    QVGenModelUtils::safeArrayInsertObject(bridgeEnds_, engine::Integer::create(hi), static_cast<unsigned>(index));
    ensureSetAt(islandBridges_, a)->addValue(index);
    ensureSetAt(islandBridges_, b)->addValue(index);
    // Counted before the walk, so that the crossings recorded during it
    // already see this bridge as one of the map's.
    bridgesCount_ = index + 1;

    int rowA = positionA->getRow();
    int colA = positionA->getCol();
    int rowB = positionB->getRow();
    int colB = positionB->getCol();
    if (rowA != rowB && colA != colB)
        return index;

    // Walk the cells from one end to the other, both included.
    bool alongRow = rowA == rowB;
    int first = alongRow ? std::min(colA, colB) : std::min(rowA, rowB);
    int last = alongRow ? std::max(colA, colB) : std::max(rowA, rowB);
    for (int step = first; step <= last; ++step) {
        int row = alongRow ? rowA : step;
        int col = alongRow ? step : colA;
        engine::String* key = QVGenModelUtils::generateMapKey(row, col);
        auto* covering = bridgesByPosition_->objectForKeyAs<QVGenModelIntSet>(key->str());
        if (!covering) {
            covering = QVGenModelIntSet::create();
            bridgesByPosition_->setObject(covering, key->str());
        }
        covering->addValue(index);

        // Bridges cross where each passes strictly between the other's ends.
        // A cell that is the end of either bridge is only touched: two
        // bridges from one island do not cross, nor does one that ends on
        // another. Every pair is checked, not only the first two bridges
        // over a cell, so that a third bridge over a cell where one bridge
        // merely ends still records its crossing with the one passing
        // through, whatever the order of addition.
        if (step == first || step == last || covering->count() < 2)
            continue;
        for (int other : *covering) {
            if (other == index)
                continue;
            QVGenModelPosition* otherStart = board->getCellPosition(getBridgeStart(other));
            QVGenModelPosition* otherEnd = board->getCellPosition(getBridgeEnd(other));
            if (isEndOf(row, col, otherStart) || isEndOf(row, col, otherEnd))
                continue;
            addCrossingBridge(std::min(index, other), std::max(index, other));
        }
    }
    return index;
}

void QVGenModelMutableBridgesMap::addCrossingBridge(int a, int b)
{
    // Crossings are indexed by bridge; an index from outside the map would
    // grow the array to match it.
    if (a < 0 || b < 0 || a >= bridgesCount_ || b >= bridgesCount_ || a == b)
        return;
    ensureSetAt(crossings_, a)->addValue(b);
    ensureSetAt(crossings_, b)->addValue(a);
}
