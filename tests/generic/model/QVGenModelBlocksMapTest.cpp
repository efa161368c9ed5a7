/*
 * Checks the map that numbers blocks in the order they are added and answers questions about them
 * by index or by type. The fixture reads three blocks from XML and adds them to a mutable map, and
 * the tests query that map through its getters. Unknown indexes and types get neutral answers
 * instead of failures.
 */
#include "generic/model/QVGenModelBlocksMap.h"

#include "engine/base/AutoreleasePool.h"
#include "generic/format/QVGenFormatBlock.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelMutableBlocksMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The document ends with this call while the block lives on and is queried later, so the block
// cannot depend on the parsed nodes.
QVGenFormatBlock* readBlock(const char* xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    QVGenFormatBlock* block = QVGenFormatBlock::create();
    EXPECT_TRUE(block->fromXML(document.first_child(), nullptr));
    return block;
}

std::vector<int> valuesOf(const QVGenModelIntSet* set) { return std::vector<int>(set->begin(), set->end()); }

// The blocks have 3, 4 and 2 cells. The first gives its total as sum, the second as value and the
// third not at all. The pool is declared before the map pointer and exists before SetUp creates
// anything.
class QVGenModelBlocksMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        map = QVGenModelMutableBlocksMap::create();
        EXPECT_EQ(map->addBlock(readBlock(R"(<block type="cage" sum="6" x="0" y="0">0 1 2</block>)")), 0);
        EXPECT_EQ(map->addBlock(readBlock(R"(<block type="row" value="10" x="0" y="1">3 4 5 6</block>)")), 1);
        EXPECT_EQ(map->addBlock(readBlock(R"(<block type="cage" x="2" y="2">7 8</block>)")), 2);
    }

    engine::AutoreleasePool pool;
    QVGenModelMutableBlocksMap* map = nullptr;
};

TEST_F(QVGenModelBlocksMapTest, IndexesBlocksInOrderOfAddition)
{
    EXPECT_EQ(map->getBlocksCount(), 3);
    EXPECT_EQ(map->blockByIndex(1)->getType()->str(), "row");
    // The map hands out the block's own array, not a copy.
    EXPECT_EQ(map->blockCellsByIndex(1), map->blockByIndex(1)->getCells());
    EXPECT_EQ(map->blockLenghtByIndex(0), 3);
    EXPECT_EQ(map->blockLenghtByIndex(1), 4);
    EXPECT_EQ(map->blockLenghtByIndex(2), 2);
}

TEST_F(QVGenModelBlocksMapTest, SumComesFromSumOrValue)
{
    EXPECT_EQ(map->blockSumByIndex(0), 6);
    EXPECT_EQ(map->blockSumByIndex(1), 10);
    EXPECT_EQ(map->blockSumByIndex(2), -1); // the record had neither
}

TEST_F(QVGenModelBlocksMapTest, LongestBlockIsTheLargestCellCount)
{
    EXPECT_EQ(map->getLongestBlock(), 4);
    EXPECT_EQ(QVGenModelBlocksMap::create()->getLongestBlock(), 0);
}

// A type that no block has gives an empty set, not null, so callers can iterate over the result
// directly.
TEST_F(QVGenModelBlocksMapTest, GroupsIndexesByType)
{
    EXPECT_EQ(valuesOf(map->blocksByType("cage")), (std::vector<int>{0, 2}));
    EXPECT_EQ(valuesOf(map->blocksByType("row")), (std::vector<int>{1}));
    QVGenModelIntSet* none = map->blocksByType("column");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0);
}

// Index 3 is one past the last block. The sum is 0 here, unlike the -1 of an existing block
// without a sum.
TEST_F(QVGenModelBlocksMapTest, IndexesOutsideTheRangeGiveNeutralAnswers)
{
    for (int index : {-1, 3, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(map->blockByIndex(index), nullptr);
        EXPECT_EQ(map->blockCellsByIndex(index), nullptr);
        EXPECT_EQ(map->blockLenghtByIndex(index), 0);
        EXPECT_EQ(map->blockSumByIndex(index), 0);
    }
}

// The refused block uses up no index, so the count stays at 3.
TEST_F(QVGenModelBlocksMapTest, NullBlockIsNotAdded)
{
    EXPECT_EQ(map->addBlock(nullptr), -1);
    EXPECT_EQ(map->getBlocksCount(), 3);
}

// A block that was never read has null cells, yet it is accepted and gets an index; its length
// counts as 0.
TEST(QVGenModelBlocksMapUnreadTest, UnreadBlockCountsAsEmptyAndUntyped)
{
    engine::AutoreleasePool pool;
    QVGenModelMutableBlocksMap* map = QVGenModelMutableBlocksMap::create();
    EXPECT_EQ(map->addBlock(QVGenFormatBlock::create()), 0);
    EXPECT_EQ(map->blockCellsByIndex(0), nullptr);
    EXPECT_EQ(map->blockLenghtByIndex(0), 0);
    EXPECT_EQ(map->getLongestBlock(), 0);
    EXPECT_EQ(valuesOf(map->blocksByType("")), (std::vector<int>{0}));
}

} // namespace
