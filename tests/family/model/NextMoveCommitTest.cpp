/*
 * Checks that committing a suggested move writes its cells to the board. Each test asks the board
 * for its next move, hands that move to commitNextMove and compares the rows afterwards. One move
 * crosses cells out with 0, the other paints them with 1.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"

#include <gtest/gtest.h>

using dapplo_boards::currentRows;
using dapplo_boards::makeBoard;
using dapplo_boards::uniformRows;
using Rows = std::vector<std::string>;

namespace {

// A 5 by 6 board whose only clue, a 0 at (1, 1), proves its block empty.
QVDapploModelBoard* zeroClueBoard()
{
    Rows clues = uniformRows(5, 6, "-1");
    clues[1] = "-1 0 -1 -1 -1 -1";
    return makeBoard(clues, uniformRows(5, 6, "0"));
}

TEST(NextMoveCommitTest, CrossesAreOneUndoStepAndTheAnchorBecomesTheSelectedCell)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = zeroClueBoard();
    // Cell 29 is the last one, row 4 and column 5, well away from the clue, so a selection moved
    // to (1, 1) is noticed.
    board->setUserSelectedCell(board->getCellPosition(29));
    ASSERT_EQ(board->getNextMoveHintCategory(), 1);
    // The RefPtr keeps the move alive while the commit changes the board it came from.
    engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();

    commitNextMove(*board, *move);
    EXPECT_EQ(currentRows(board), (Rows{"0 0 0 -1 -1 -1", "0 0 0 -1 -1 -1", "0 0 0 -1 -1 -1", "-1 -1 -1 -1 -1 -1",
                                        "-1 -1 -1 -1 -1 -1"}));
    EXPECT_EQ(board->getUserSelectedCell()->getRow(), 1);
    EXPECT_EQ(board->getUserSelectedCell()->getCol(), 1);

    board->undo(false);
    EXPECT_EQ(currentRows(board), uniformRows(5, 6, "-1"));
    // One undo cleared all nine crosses and no step is left, so they formed a single group.
    EXPECT_FALSE(board->hasUndo());
}

TEST(NextMoveCommitTest, PaintsAreSetToOne)
{
    engine::AutoreleasePool pool;
    // A 9 in the centre needs its whole block painted, which here is the entire board, so one move
    // solves it.
    QVDapploModelBoard* board = makeBoard({"-1 -1 -1", "-1 9 -1", "-1 -1 -1"}, uniformRows(3, 3, "1"));
    ASSERT_GE(board->getNextMoveHintCategory(), 0);
    engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();
    commitNextMove(*board, *move);
    EXPECT_EQ(currentRows(board), uniformRows(3, 3, "1"));
    EXPECT_TRUE(board->getIsSolved());
}

} // namespace
