#pragma once

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

#include <string_view>

class QVGenFormatBlock;
class QVGenModelIntSet;

// The blocks of a board (groups of cells with a type and a sum, read by
// QVGenFormatBlock), indexed in order of addition and grouped by type. This
// class only answers questions; QVGenModelMutableBlocksMap fills it.
class QVGenModelBlocksMap : public engine::Ref {
public:
    QVGenModelBlocksMap();
    // Autoreleased empty map.
    static QVGenModelBlocksMap* create();

    // The largest number of cells of any block added; 0 for no blocks.
    virtual int getLongestBlock() const;

    int getBlocksCount() const;
    // Autoreleased new set of the indexes of the blocks of `type`; empty for
    // a type never added.
    QVGenModelIntSet* blocksByType(std::string_view type) const;
    // The block's cell array (owned by the block); null outside 0 to
    // count - 1, or for a block that has no cells read.
    engine::Array* blockCellsByIndex(int index) const;
    // The number of the block's cells; 0 outside the range.
    int blockLenghtByIndex(int index) const;
    // The block's sum (-1 when its record had none); 0 outside the range.
    int blockSumByIndex(int index) const;

protected:
    // Null outside the range.
    QVGenFormatBlock* blockAt(int index) const;

    int longestBlock_ = 0;
    // Type -> array of integer objects (block indexes, in order of addition).
    engine::RefPtr<engine::Dictionary> blocksByType_;
    // Block index -> "x,y,type". Kept for families that look blocks up by
    // place; nothing here reads it.
    engine::RefPtr<engine::IntDictionary> blockKeys_;
    // QVGenFormatBlock records; a block's index is its position.
    engine::RefPtr<engine::Array> blocks_;
};
