#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

class QVGenModelIntSet;
class QVGenModelPosition;

// The bridges of a board: straight connections between two cells (its
// ends), the cells each one passes over, and the bridges each one crosses.
// This class only answers questions; QVGenModelMutableBridgesMap fills it.
//
// The sets returned by the queries belong to the map (or, when there is
// nothing to answer, are autoreleased empty sets); they are read-only views.
class QVGenModelBridgesMap : public engine::Ref {
public:
    QVGenModelBridgesMap();
    // Autoreleased empty map.
    static QVGenModelBridgesMap* create();

    virtual int getBridgesCount() const;

    // The bridge between the two end cells, given in either order; -1 when
    // there is none.
    int getBridgeIndex(int endA, int endB) const;
    // The first bridge (smallest index) covering `position` that starts or
    // ends at `cell`; -1 when none.
    int getBridgeIndex(int cell, const QVGenModelPosition* position) const;
    // The bridges covering that cell, their ends included.
    const QVGenModelIntSet* getBridgesAt(int row, int col) const;
    const QVGenModelIntSet* getBridgesAt(const QVGenModelPosition* position) const;
    // The smaller or the larger end cell; -1 for an index that is negative
    // or not less than getBridgesCount.
    int getBridgeStart(int bridge) const;
    int getBridgeEnd(int bridge) const;
    // The bridges that start or end at the cell.
    const QVGenModelIntSet* getIslandBridges(int cell) const;
    // The bridges this one crosses.
    const QVGenModelIntSet* getBridgeCrossings(int bridge) const;

protected:
    // The set at `index` of an array of sets; null when there is none.
    static QVGenModelIntSet* setAt(const engine::Array* sets, int index);
    // The set at `index`, created (and the array padded) when missing.
    // `index` must not be negative.
    static QVGenModelIntSet* ensureSetAt(engine::Array* sets, int index);

    int bridgesCount_ = 0;
    // By cell index: QVGenModelIntSet of the bridges ending at that cell.
    engine::RefPtr<engine::Array> islandBridges_;
    // "lo,hi" of the end cells -> integer object (bridge index).
    engine::RefPtr<engine::Dictionary> bridgeByEnds_;
    // "row,col" -> QVGenModelIntSet of the bridges covering that cell.
    engine::RefPtr<engine::Dictionary> bridgesByPosition_;
    // By bridge index: integer objects, the smaller and the larger end cell.
    engine::RefPtr<engine::Array> bridgeStarts_;
    engine::RefPtr<engine::Array> bridgeEnds_;
    // By bridge index: QVGenModelIntSet of the bridges it crosses.
    engine::RefPtr<engine::Array> crossings_;
};
