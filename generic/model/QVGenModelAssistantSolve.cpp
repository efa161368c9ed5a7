#include "generic/model/QVGenModelAssistantSolve.h"

#include "engine/base/AutoreleasePool.h"
#include "generic/model/QVGenModelBoard.h"

#include <algorithm>

QVGenAssistantSolve solveWithAssistant(QVGenModelBoard& board,
                                       const std::function<void(const QVGenModelBoard&)>& onMove)
{
    QVGenAssistantSolve result;
    // Every move decides at least one undecided cell, so the loop ends after
    // at most one move per cell; the bound guards against a board that
    // refuses a change.
    int limit = board.getCellsCount() + 1;
    while (result.moves < limit) {
        engine::AutoreleasePool pool;
        int category = board.getNextMoveHintCategory();
        if (category < 0)
            break;
        if (onMove)
            onMove(board);
        ++result.moves;
        ++result.categories[category];
        result.hardestCategory = std::max(result.hardestCategory, category);
        board.commitCurrentMoveHint();
    }
    board.dropCurrentMoveHint();
    result.solved = board.getIsSolved();
    for (int k = 0; k < board.getCellsCount(); ++k)
        if (!board.getIsCellFilled(k))
            ++result.undecided;
    return result;
}
