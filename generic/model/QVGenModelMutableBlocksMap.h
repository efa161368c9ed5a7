#pragma once

#include "generic/model/QVGenModelBlocksMap.h"

// The blocks map while it is being filled.
class QVGenModelMutableBlocksMap : public QVGenModelBlocksMap {
public:
    // Autoreleased empty map.
    static QVGenModelMutableBlocksMap* create();

    // Keeps the block and returns its index (the number of blocks before
    // it); -1 for a null block, which is not added.
    int addBlock(QVGenFormatBlock* block);
    // Null outside 0 to count - 1.
    QVGenFormatBlock* blockByIndex(int index) const;
};
