/*
 * Looks up bridges by index, by their two ends or by a covered cell, using arrays and dictionaries
 * that start empty and are filled from a derived class. A bridge index selects the ends and the
 * crossings, while the dictionaries lead from a generated key back to one index or to a set of
 * them. Lookups of a number give -1 when nothing matches; public lookups of a set give an empty
 * one.
 */
#include "generic/model/QVGenModelBridgesMap.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUtils.h"

namespace {

// Queries that find nothing answer with an empty set rather than null, so
// callers can iterate the answer directly.
const QVGenModelIntSet* emptyAnswer() { return QVGenModelIntSet::create(); }

// A negative index and a slot without an integer object both give -1, so callers cannot tell the
// two apart.
int intAt(const engine::Array* array, int index)
{
    if (index < 0)
        return -1;
    auto* integer = dynamic_cast<engine::Integer*>(QVGenModelUtils::safeArrayObjectAtIndex(array, index));
    return integer ? integer->getValue() : -1;
}

} // namespace

QVGenModelBridgesMap::QVGenModelBridgesMap()
    : islandBridges_(engine::Array::create()),
      bridgeByEnds_(engine::Dictionary::create()),
      bridgesByPosition_(engine::Dictionary::create()),
      bridgeStarts_(engine::Array::create()),
      bridgeEnds_(engine::Array::create()),
      crossings_(engine::Array::create())
{
}

QVGenModelBridgesMap* QVGenModelBridgesMap::create() { return engine::autoreleased(new QVGenModelBridgesMap()); }

int QVGenModelBridgesMap::getBridgesCount() const { return bridgesCount_; }

QVGenModelIntSet* QVGenModelBridgesMap::setAt(const engine::Array* sets, int index)
{
    if (index < 0)
        return nullptr;
    return dynamic_cast<QVGenModelIntSet*>(QVGenModelUtils::safeArrayObjectAtIndex(sets, index));
}

// setAt answers null for a negative index too, so such an index would reach the insert below and
// turn into a huge unsigned position. That is why callers must rule it out first.
QVGenModelIntSet* QVGenModelBridgesMap::ensureSetAt(engine::Array* sets, int index)
{
    QVGenModelIntSet* set = setAt(sets, index);
    if (!set) {
        set = QVGenModelIntSet::create();
        QVGenModelUtils::safeArrayInsertObject(sets, set, static_cast<unsigned>(index));
    }
    return set;
}

int QVGenModelBridgesMap::getBridgeIndex(int endA, int endB) const
{
    // The ends are ordered before the key is built, so that one entry per bridge is enough: 7 and
    // 3 look up the same key as 3 and 7, with lo 3 and hi 7.
    int lo = endA < endB ? endA : endB;
    int hi = endA < endB ? endB : endA;
    auto* index = bridgeByEnds_->objectForKeyAs<engine::Integer>(QVGenModelUtils::generateMapKey(lo, hi)->str());
    return index ? index->getValue() : -1;
}

int QVGenModelBridgesMap::getBridgeIndex(int cell, const QVGenModelPosition* position) const
{
    if (!position)
        return -1;
    auto* covering = bridgesByPosition_->objectForKeyAs<QVGenModelIntSet>(
        QVGenModelUtils::generateMapKey(position->getRow(), position->getCol())->str());
    if (!covering)
        return -1;
    // The set is ascending, so the first match is the smallest index.
    for (int bridge : *covering) {
        // Covering the position is not enough, as a bridge may only pass over it. If bridge 2 with
        // ends 4 and 9 and bridge 5 with ends 7 and 20 both cover it, cell 7 gives 5.
        if (getBridgeStart(bridge) == cell || getBridgeEnd(bridge) == cell)
            return bridge;
    }
    return -1;
}

const QVGenModelIntSet* QVGenModelBridgesMap::getBridgesAt(int row, int col) const
{
    auto* covering = bridgesByPosition_->objectForKeyAs<QVGenModelIntSet>(QVGenModelUtils::generateMapKey(row, col)->str());
    return covering ? covering : emptyAnswer();
}

const QVGenModelIntSet* QVGenModelBridgesMap::getBridgesAt(const QVGenModelPosition* position) const
{
    return position ? getBridgesAt(position->getRow(), position->getCol()) : emptyAnswer();
}

int QVGenModelBridgesMap::getBridgeStart(int bridge) const
{
    // Only the upper bound is tested here; a negative index passes this test and becomes -1 in
    // intAt.
    return bridge < bridgesCount_ ? intAt(bridgeStarts_, bridge) : -1;
}

int QVGenModelBridgesMap::getBridgeEnd(int bridge) const
{
    return bridge < bridgesCount_ ? intAt(bridgeEnds_, bridge) : -1;
}

const QVGenModelIntSet* QVGenModelBridgesMap::getIslandBridges(int cell) const
{
    const QVGenModelIntSet* bridges = setAt(islandBridges_, cell);
    return bridges ? bridges : emptyAnswer();
}

const QVGenModelIntSet* QVGenModelBridgesMap::getBridgeCrossings(int bridge) const
{
    const QVGenModelIntSet* crossed = setAt(crossings_, bridge);
    return crossed ? crossed : emptyAnswer();
}
