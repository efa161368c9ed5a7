/*
 * Tests how a map of bridges on a 5 by 5 board records bridges, finds them by their ends or by a
 * cell, and notes which ones cross. The fixture builds a new board and an empty map before each
 * test; the tests then add bridges by cell index and read them back through queries that answer -1
 * or an empty set when nothing matches. Bridge indexes follow the order of adding, so the expected
 * numbers depend on the sequence of addBridge calls. Maps and positions are raw pointers from
 * create() that no test releases, so an AutoreleasePool has to be open first.
 */
#include "generic/model/QVGenModelBridgesMap.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelMutableBridgesMap.h"
#include "generic/model/QVGenModelPosition.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Cells of the 5 by 5 test board: index = row * 5 + column.
//
//    0  1  2  3  4
//    5  6  7  8  9
//   10 11 12 13 14
//   15 16 17 18 19
//   20 21 22 23 24
constexpr int kSide = 5;

// A plain square board: the generic model with cells but no family rules.
class SquareBoard : public QVGenModelBoard {
public:
    explicit SquareBoard(int side)
    {
        init(nullptr, nullptr);
        // Values are appended row by row, so a value's place in the three lists equals the index
        // given to setCellIndex: row 2, column 3 lands at 2 * 5 + 3 = 13.
        for (int row = 0; row < side; ++row) {
            for (int col = 0; col < side; ++col) {
                solutionValues_->addObject(engine::Integer::create(0));
                currentValues_->addObject(engine::Integer::create(-1));
                initialValues_->addObject(engine::Integer::create(-1));
                setCellIndex(row * side + col, row, col);
            }
        }
    }
};

// Copies the set in iteration order. A null set is recorded as a failure and read as empty, so the
// test can go on without dereferencing it, and null can't pass for an expected empty set.
std::vector<int> valuesOf(const QVGenModelIntSet* set)
{
    EXPECT_NE(set, nullptr);
    return set ? std::vector<int>(set->begin(), set->end()) : std::vector<int>();
}

class QVGenModelBridgesMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        board = engine::makeRef<SquareBoard>(kSide);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body. Cell 13 is row 2, column
        // 3; with rows and columns swapped it would report column 2.
        ASSERT_EQ(board->getCellsCount(), kSide * kSide);
        ASSERT_EQ(board->getCellPosition(13)->getCol(), 3);
        map = QVGenModelMutableBridgesMap::create();
    }

    // Declared first, so it is built before the board and destroyed after it: members go in
    // reverse order. The map is a bare pointer, to be used only while this pool lives.
    engine::AutoreleasePool pool;
    engine::RefPtr<QVGenModelBoard> board;
    QVGenModelMutableBridgesMap* map = nullptr;
};

TEST_F(QVGenModelBridgesMapTest, RecordsEndsInOrderAndCountsBridges)
{
    // Passed as 14, 10, the bridge reads back as 10 to 14: the smaller cell index becomes the
    // start.
    EXPECT_EQ(map->addBridge(14, 10, board), 0);
    EXPECT_EQ(map->addBridge(2, 22, board), 1);
    EXPECT_EQ(map->getBridgesCount(), 2);
    EXPECT_EQ(map->getBridgeStart(0), 10);
    EXPECT_EQ(map->getBridgeEnd(0), 14);
    EXPECT_EQ(map->getBridgeStart(1), 2);
    EXPECT_EQ(map->getBridgeEnd(1), 22);
    // Two bridges make 0 and 1 the valid indexes, so 2 is the first one past the end.
    for (int bridge : {-1, 2, INT_MAX}) {
        SCOPED_TRACE(bridge);
        EXPECT_EQ(map->getBridgeStart(bridge), -1);
        EXPECT_EQ(map->getBridgeEnd(bridge), -1);
    }
}

TEST_F(QVGenModelBridgesMapTest, FindsABridgeByItsEndsInEitherOrder)
{
    // Cells 3 (row 0, column 3) and 7 (row 1, column 2) share no row or column, so the lookup has
    // to work from the recorded ends, not from covered cells.
    ASSERT_EQ(map->addBridge(3, 7, board), 0);
    EXPECT_EQ(map->getBridgeIndex(7, 3), 0);
    EXPECT_EQ(map->getBridgeIndex(3, 7), 0);
    EXPECT_EQ(map->getBridgeIndex(3, 8), -1);
}

TEST_F(QVGenModelBridgesMapTest, CoversEveryCellOfAStraightBridgeEndsIncluded)
{
    ASSERT_EQ(map->addBridge(22, 2, board), 0); // column 2, rows 0 to 4
    for (int row = 0; row < kSide; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(valuesOf(map->getBridgesAt(row, 2)), (std::vector<int>{0}));
    }
    // Cell 11 lies right beside the column and stays empty. The call after it asks by position and
    // must find the same bridge on its end cell 22.
    EXPECT_EQ(valuesOf(map->getBridgesAt(2, 1)), (std::vector<int>{}));
    EXPECT_EQ(valuesOf(map->getBridgesAt(QVGenModelPosition::create(4, 2))), (std::vector<int>{0}));
}

TEST_F(QVGenModelBridgesMapTest, BridgeBetweenCellsOnNeitherRowNorColumnCoversNothing)
{
    // Cell 6 is row 1, column 1, diagonal to cell 0. The bridge still gets an index and is listed
    // by both islands; only the sets per cell stay empty.
    ASSERT_EQ(map->addBridge(0, 6, board), 0);
    EXPECT_EQ(map->getBridgeIndex(6, 0), 0);
    EXPECT_EQ(valuesOf(map->getIslandBridges(0)), (std::vector<int>{0}));
    EXPECT_EQ(valuesOf(map->getIslandBridges(6)), (std::vector<int>{0}));
    EXPECT_EQ(map->getBridgesAt(0, 0)->count(), 0);
    EXPECT_EQ(map->getBridgesAt(1, 1)->count(), 0);
}

TEST_F(QVGenModelBridgesMapTest, IslandsKnowTheirBridges)
{
    map->addBridge(0, 4, board);
    map->addBridge(0, 20, board);
    map->addBridge(4, 24, board);
    EXPECT_EQ(valuesOf(map->getIslandBridges(0)), (std::vector<int>{0, 1}));
    // Cell 4 is the end of bridge 0 and the start of bridge 2, so it lists both.
    EXPECT_EQ(valuesOf(map->getIslandBridges(4)), (std::vector<int>{0, 2}));
    EXPECT_EQ(valuesOf(map->getIslandBridges(24)), (std::vector<int>{2}));
    // Cell 12 is on the board but has no bridge, the other three are off the board; both cases
    // give an empty set, not null.
    for (int cell : {12, -1, 25, INT_MIN}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(valuesOf(map->getIslandBridges(cell)), (std::vector<int>{}));
    }
}

TEST_F(QVGenModelBridgesMapTest, CrossingsAreRecordedOnlyStrictlyInsideBothSpans)
{
    struct Bridge {
        int a;
        int b;
    };
    // A crossing needs no right angle: 10-13 has 11 and 12 inside, 11-14 has 12 and 13, and the
    // common 12 is enough. With 10-14 and 12-22 the common cell is an end of the second, so
    // nothing is recorded.
    struct Row {
        const char* name;
        std::vector<Bridge> bridges;
        std::vector<std::vector<int>> crossings; // by bridge index
    } rows[] = {
        {"cross in the middle of both", {{10, 14}, {2, 22}}, {{1}, {0}}},
        {"same, vertical first", {{2, 22}, {10, 14}}, {{1}, {0}}},
        {"share an end cell only", {{0, 3}, {3, 18}}, {{}, {}}},
        {"one ends on the other's middle", {{10, 14}, {12, 22}}, {{}, {}}},
        {"same, ending one first", {{12, 22}, {10, 14}}, {{}, {}}},
        {"corner to corner through a shared end", {{0, 4}, {4, 24}, {0, 20}}, {{}, {}, {}}},
        {"parallel neighbours", {{5, 9}, {10, 14}}, {{}, {}}},
        {"overlapping on one row", {{10, 13}, {11, 14}}, {{1}, {0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A pool and map per row make indexes start again at 0 and keep bridges of earlier rows
        // out.
        engine::AutoreleasePool scope;
        QVGenModelMutableBridgesMap* bridges = QVGenModelMutableBridgesMap::create();
        for (const Bridge& bridge : row.bridges)
            bridges->addBridge(bridge.a, bridge.b, board);
        for (int index = 0; index < static_cast<int>(row.crossings.size()); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(valuesOf(bridges->getBridgeCrossings(index)), row.crossings[index]);
        }
    }
}

// Three bridges over cell 12 (row 2, column 2): A passes along row 2, B ends
// on 12, C passes along column 2. A and C cross there whatever the order in
// which the three were added, even when the cell already held two bridges.
TEST_F(QVGenModelBridgesMapTest, ThirdBridgeOverACellStillRecordsItsCrossing)
{
    struct Row {
        const char* name;
        int order[3]; // 0 = A (10-14), 1 = B (12-22), 2 = C (7-17)
    } rows[] = {
        {"A B C", {0, 1, 2}}, {"B A C", {1, 0, 2}}, {"A C B", {0, 2, 1}},
        {"C B A", {2, 1, 0}}, {"B C A", {1, 2, 0}}, {"C A B", {2, 0, 1}},
    };
    const int ends[3][2] = {{10, 14}, {12, 22}, {7, 17}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        QVGenModelMutableBridgesMap* bridges = QVGenModelMutableBridgesMap::create();
        // Holds the index the map gave to A, B and C. For "C A B", C gets 0, A gets 1 and B gets
        // 2, so A must list {0} and C must list {1}.
        int indexOf[3];
        for (int which : row.order)
            indexOf[which] = bridges->addBridge(ends[which][0], ends[which][1], board);
        EXPECT_EQ(bridges->getBridgesAt(2, 2)->count(), 3);
        EXPECT_EQ(valuesOf(bridges->getBridgeCrossings(indexOf[0])), (std::vector<int>{indexOf[2]}));
        // B and C share cells 12 and 17 and still don't cross: 12 is an end of B, 17 an end of C.
        EXPECT_EQ(valuesOf(bridges->getBridgeCrossings(indexOf[1])), (std::vector<int>{}));
        EXPECT_EQ(valuesOf(bridges->getBridgeCrossings(indexOf[2])), (std::vector<int>{indexOf[0]}));
    }
}

TEST_F(QVGenModelBridgesMapTest, FindsTheFirstBridgeOfACellOverAPosition)
{
    map->addBridge(2, 22, board);  // 0: column 2
    map->addBridge(10, 12, board); // 1: row 2, ends on 12
    map->addBridge(12, 14, board); // 2: row 2, starts on 12
    QVGenModelPosition* middle = QVGenModelPosition::create(2, 2);
    // Only bridges ending on the given cell count. Bridge 0 covers the middle too but doesn't end
    // on 12, so the choice is between 1 and 2, and the lower index wins.
    EXPECT_EQ(map->getBridgeIndex(12, middle), 1);
    EXPECT_EQ(map->getBridgeIndex(2, middle), 0);
    EXPECT_EQ(map->getBridgeIndex(14, QVGenModelPosition::create(2, 3)), 2);
    EXPECT_EQ(map->getBridgeIndex(10, QVGenModelPosition::create(2, 3)), -1);
    EXPECT_EQ(map->getBridgeIndex(12, QVGenModelPosition::create(0, 0)), -1);
    EXPECT_EQ(map->getBridgeIndex(12, nullptr), -1);
}

TEST_F(QVGenModelBridgesMapTest, RefusesEndsThatAreNotCellsOfTheBoard)
{
    struct Row {
        const char* name;
        int a;
        int b;
    } rows[] = {
        {"negative", -1, 4}, {"past the last cell", 0, 25}, {"huge", INT_MAX, 0}, {"null index", INT_MIN, INT_MIN},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(map->addBridge(row.a, row.b, board), -1);
    }
    EXPECT_EQ(map->addBridge(0, 4, nullptr), -1);
    // A refusal must leave no trace even if one end was valid: cell 0 took part in three refused
    // calls and still has no bridge.
    EXPECT_EQ(map->getBridgesCount(), 0);
    EXPECT_EQ(map->getBridgeIndex(0, 4), -1);
    EXPECT_EQ(map->getIslandBridges(0)->count(), 0);
}

TEST_F(QVGenModelBridgesMapTest, CrossingsNeedTwoDifferentBridgesOfTheMap)
{
    // Rows 0 and 4 have no common cell, so the crossing found below comes from
    // addCrossingBridge(0, 1) alone, which stores the pair for both bridges.
    map->addBridge(0, 4, board);
    map->addBridge(20, 24, board);
    map->addCrossingBridge(0, 1);
    // From here on the calls must change nothing: one pairs a bridge with itself, the others use
    // an index outside 0 to 1.
    map->addCrossingBridge(0, 0);
    map->addCrossingBridge(0, 2);
    map->addCrossingBridge(-1, 1);
    map->addCrossingBridge(1, 1 << 30);
    EXPECT_EQ(valuesOf(map->getBridgeCrossings(0)), (std::vector<int>{1}));
    EXPECT_EQ(valuesOf(map->getBridgeCrossings(1)), (std::vector<int>{0}));
    EXPECT_EQ(valuesOf(map->getBridgeCrossings(2)), (std::vector<int>{}));
    EXPECT_EQ(valuesOf(map->getBridgeCrossings(-1)), (std::vector<int>{}));
}

} // namespace
