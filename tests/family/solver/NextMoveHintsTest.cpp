/*
 * Asks small hand-made boards for their next-move hint and compares the chosen move with values
 * worked out by hand. Most tests build a board, optionally select a cell, call
 * getNextMoveHintCategory and then read getCurrentMoveHintData; the request has to come first
 * because it sets the move that is read. The last test skips the solver and hands isMoveExists a
 * dictionary of moves keyed by full id.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/family/solver/SolverTestSupport.h"

using dapplo_boards::makeBoard;
using dapplo_boards::makeSave;
using dapplo_boards::uniformRows;
using Rows = std::vector<std::string>;

namespace {

using solver_test::intsOf;

// Keeps the given order, which the isMoveExists test relies on: {4, 5} and {5, 4} must give
// different arrays.
engine::Array* cellsArray(std::vector<int> cells)
{
    engine::Array* array = engine::Array::create();
    for (int cell : cells)
        array->addObject(engine::Integer::create(cell));
    return array;
}

// A 5 by 6 board with two clues 0, at (1, 1) and (3, 4), far enough apart
// that their blocks do not meet.
QVDapploModelBoard* twoZeroCluesBoard()
{
    Rows clues = uniformRows(5, 6, "-1");
    clues[1] = "-1 0 -1 -1 -1 -1";
    clues[3] = "-1 -1 -1 -1 0 -1";
    return makeBoard(clues, uniformRows(5, 6, "0"));
}

} // namespace

TEST(NextMoveHintsTest, TheMoveNearestTheSelectedCellIsChosen)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = twoZeroCluesBoard();
    EXPECT_EQ(board->getNextMoveHintCategory(), 1);
    NextMoveData* move = board->getCurrentMoveHintData();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->clueIndex, 7);
    EXPECT_EQ(move->distance, 1);
    // Category 1 gives 1000000, distance 1 gives 100 and the first occurrence gives 1.
    EXPECT_EQ(move->fullId, 1000101);
    EXPECT_EQ(intsOf(move->getCrossesIndexes()), (std::vector<int>{0, 1, 2, 6, 7, 8, 12, 13, 14}));
    EXPECT_EQ(move->getPaintsIndexes()->count(), 0);
    EXPECT_EQ(intsOf(move->getCellsIndexesInvolved()), intsOf(move->getCrossesIndexes()));

    // From (4, 5) the clue at (3, 4), cell 3 * 6 + 4 = 22, is one diagonal step away: the root of
    // 2, truncated to 1.
    board->setUserSelectedCell(QVGenModelPosition::create(4, 5));
    EXPECT_EQ(board->getNextMoveHintCategory(), 1);
    EXPECT_EQ(board->getCurrentMoveHintData()->clueIndex, 22);
    EXPECT_EQ(board->getCurrentMoveHintData()->distance, 1);
}

TEST(NextMoveHintsTest, AtEqualDistanceTheMoveFoundFirstIsChosen)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = twoZeroCluesBoard();
    // (1, 3) lies at distance 2 (truncated) from both clues.
    board->setUserSelectedCell(QVGenModelPosition::create(1, 3));
    // The distances are 2 and the root of 5, about 2.24, so both truncate to 2. The occurrence
    // number then breaks the tie, and the move found first has the smaller id.
    EXPECT_EQ(board->getNextMoveHintCategory(), 1);
    EXPECT_EQ(board->getCurrentMoveHintData()->clueIndex, 7);
}

TEST(NextMoveHintsTest, ASplitMoveIsAnchoredAtTheClueItCameFrom)
{
    engine::AutoreleasePool pool;
    // Clue 2 covers cells 0 to 2 and clue 1 covers cells 1 to 3. Subtracting them leaves cell 0
    // minus cell 3 equal to 1, so cell 0 must be painted.
    QVDapploModelBoard* board = makeBoard({"-1 2 1 -1"}, {"1 1 0 0"});
    EXPECT_EQ(board->getNextMoveHintCategory(), 2);
    NextMoveData* move = board->getCurrentMoveHintData();
    // No single clue yields this move, so the distance has to be measured from anchorCell instead
    // of clueIndex.
    EXPECT_EQ(move->clueIndex, -1);
    EXPECT_EQ(move->anchorCell(), 1);
    EXPECT_EQ(move->rank, 201);
    EXPECT_EQ(intsOf(move->getPaintsIndexes()), (std::vector<int>{0}));
}

TEST(NextMoveHintsTest, NoMoveOnASolvedOrContradictoryBoard)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* solved = makeBoard({"0 -1"}, {"0 0"}, makeSave({"0 0"}));
    EXPECT_EQ(solved->getNextMoveHintCategory(), -1);
    EXPECT_EQ(solved->getCurrentMoveHintData(), nullptr);

    // A wrong painted cell next to a clue 0.
    QVDapploModelBoard* wrong = makeBoard({"0 -1 -1"}, {"0 0 0"}, makeSave({"-1 1 -1"}));
    // A move is planted first, so the null check below shows that a failed request clears an old
    // hint.
    wrong->setCurrentMoveHintData(NextMoveData::create());
    EXPECT_EQ(wrong->getNextMoveHintCategory(), -1);
    EXPECT_EQ(wrong->getCurrentMoveHintData(), nullptr);
}

TEST(NextMoveHintsTest, AnEarlierOccurrenceWithTheSameCellsMakesAMoveExist)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = twoZeroCluesBoard();
    engine::IntDictionary* moves = engine::IntDictionary::create();
    auto moveOf = [](std::vector<int> paints, std::vector<int> crosses, int rank) {
        NextMoveData* move = NextMoveData::create();
        move->setPaintsIndexes(cellsArray(paints));
        move->setCrossesIndexes(cellsArray(crosses));
        move->rank = rank;
        move->category = rank / 100;
        move->distance = 3;
        return move;
    };
    NextMoveData* first = moveOf({4, 5}, {}, 102);
    // Stored as occurrence 1, the one a candidate with occurrence 2 is compared with.
    moves->setObject(first, QVDapploModelBoard::moveFullId(3, 1, 102, 1));
    EXPECT_TRUE(board->isMoveExists(moveOf({4, 5}, {}, 102), 2, moves));
    // The same cells in another order do not count as a repeat.
    EXPECT_FALSE(board->isMoveExists(moveOf({5, 4}, {}, 102), 2, moves));
    EXPECT_FALSE(board->isMoveExists(moveOf({4, 5}, {}, 103), 2, moves));
    // Occurrence 1 has no earlier occurrence to repeat, even though an equal move is stored.
    EXPECT_FALSE(board->isMoveExists(moveOf({4, 5}, {}, 102), 1, moves));
    // A gap in the occurrences ends the search.
    EXPECT_FALSE(board->isMoveExists(moveOf({4, 5}, {}, 102), 4, engine::IntDictionary::create()));
}
