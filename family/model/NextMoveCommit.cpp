/*
 * Applies a hinted move to the board as one grouped edit, then moves the selection to the move's
 * anchor.
 */
#include "family/model/NextMoveCommit.h"

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/NextMoveData.h"

void commitNextMove(QVDapploModelBoard& board, NextMoveData& move)
{
    engine::RefPtr<NextMoveData> keep(&move);
    board.startHistoryGroup();
    // Entries that are not Integer objects are skipped without stopping the rest.
    for (const auto& object : *move.getPaintsIndexes())
        if (auto* cell = dynamic_cast<engine::Integer*>(object.get()))
            board.setCellCurrent(cell->getValue(), 1, true, nullptr);
    for (const auto& object : *move.getCrossesIndexes())
        if (auto* cell = dynamic_cast<engine::Integer*>(object.get()))
            board.setCellCurrent(cell->getValue(), 0, true, nullptr);
    board.endHistoryGroup();
    int anchor = move.anchorCell();
    // A negative anchor leaves the user's selection where it was.
    if (anchor >= 0)
        board.setUserSelectedCell(board.getCellPosition(anchor));
}
