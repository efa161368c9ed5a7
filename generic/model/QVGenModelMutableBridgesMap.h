#pragma once

#include "generic/model/QVGenModelBridgesMap.h"

class QVGenModelBoard;

// The bridges map while it is being filled.
class QVGenModelMutableBridgesMap : public QVGenModelBridgesMap {
public:
    // Autoreleased empty map.
    static QVGenModelMutableBridgesMap* create();

    // Adds the bridge between cells a and b of `board` (either order) and
    // returns its index. Ends on one row or one column also record the cells
    // between them and the crossings with the bridges already there; other
    // ends record only the bridge and its ends. -1, and nothing added, for a
    // null board or an end that is not a cell of it.
    int addBridge(int a, int b, const QVGenModelBoard* board);
    // Records that bridges a and b cross, in both bridges' sets. Ignored
    // unless both are bridges of this map and differ.
    void addCrossingBridge(int a, int b);
};
