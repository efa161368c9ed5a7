/*
 * Answers questions about blocks by their index, which is a position in blocks_. The type lookup
 * goes through a dictionary from type to index lists, while length and sum go through blockAt and
 * turn a missing block into 0.
 */
#include "generic/model/QVGenModelBlocksMap.h"

#include "engine/base/Integer.h"
#include "generic/format/QVGenFormatBlock.h"
#include "generic/model/QVGenModelIntSet.h"

#include <string>

QVGenModelBlocksMap::QVGenModelBlocksMap()
    : blocksByType_(engine::Dictionary::create()),
      blockKeys_(engine::IntDictionary::create()),
      blocks_(engine::Array::create())
{
}

QVGenModelBlocksMap* QVGenModelBlocksMap::create() { return engine::autoreleased(new QVGenModelBlocksMap()); }

int QVGenModelBlocksMap::getLongestBlock() const { return longestBlock_; }

int QVGenModelBlocksMap::getBlocksCount() const { return blocks_->count(); }

QVGenFormatBlock* QVGenModelBlocksMap::blockAt(int index) const { return blocks_->at<QVGenFormatBlock>(index); }

QVGenModelIntSet* QVGenModelBlocksMap::blocksByType(std::string_view type) const
{
    // Built anew on each call, so the caller may change the set without touching the map's own
    // lists.
    QVGenModelIntSet* indexes = QVGenModelIntSet::create();
    if (auto* ofType = blocksByType_->objectForKeyAs<engine::Array>(std::string(type))) {
        for (const auto& object : *ofType)
            indexes->addValue(static_cast<engine::Integer*>(object.get())->getValue());
    }
    return indexes;
}

engine::Array* QVGenModelBlocksMap::blockCellsByIndex(int index) const
{
    QVGenFormatBlock* block = blockAt(index);
    // Hands out the block's own array, so a change made through it also changes what
    // blockLenghtByIndex returns.
    return block ? block->getCells() : nullptr;
}

int QVGenModelBlocksMap::blockLenghtByIndex(int index) const
{
    engine::Array* cells = blockCellsByIndex(index);
    return cells ? cells->count() : 0;
}

int QVGenModelBlocksMap::blockSumByIndex(int index) const
{
    QVGenFormatBlock* block = blockAt(index);
    // An index without a block gives 0, whereas a block whose record had no sum gives -1.
    return block ? block->getSum() : 0;
}
