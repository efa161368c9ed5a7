/*
 * Fills the blocks map one block at a time, recording each block's index by type, its key and the
 * longest length in the inherited containers, which have to stay in step.
 */
#include "generic/model/QVGenModelMutableBlocksMap.h"

#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatBlock.h"

#include <string>

QVGenModelMutableBlocksMap* QVGenModelMutableBlocksMap::create()
{
    return engine::autoreleased(new QVGenModelMutableBlocksMap());
}

int QVGenModelMutableBlocksMap::addBlock(QVGenFormatBlock* block)
{
    if (!block)
        return -1;
    // Taken before the append, so it is the place the block is about to get; the records below all
    // refer to it.
    int index = blocks_->count();
    blocks_->addObject(block);

    // A block that was never read has no type; it is filed under "".
    engine::String* typeObject = block->getType();
    std::string type = typeObject ? typeObject->str() : std::string();
    auto* ofType = blocksByType_->objectForKeyAs<engine::Array>(type);
    if (!ofType) {
        ofType = engine::Array::create();
        blocksByType_->setObject(ofType, type);
    }
    ofType->addObject(engine::Integer::create(index));

    // A block with x 2, y 3 and no type gets the key "2,3,", trailing comma included.
    blockKeys_->setObject(engine::String::createWithFormat("%d,%d,%s", block->getX(), block->getY(), type.c_str()),
                          index);

    int length = blockLenghtByIndex(index);
    if (length > longestBlock_)
        longestBlock_ = length;
    return index;
}

QVGenFormatBlock* QVGenModelMutableBlocksMap::blockByIndex(int index) const { return blockAt(index); }
