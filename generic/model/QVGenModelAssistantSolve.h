#pragma once

#include <functional>
#include <map>

class QVGenModelBoard;

// The family's assistant playing a board, one hinted move after another, the
// way a player who always takes the hint would: the loop that `dapplo solve`
// prints and the generator rates a puzzle by.
struct QVGenAssistantSolve {
    bool solved = false;
    int moves = 0;
    int undecided = 0;
    int hardestCategory = 0;
    // Moves per category.
    std::map<int, int> categories;
};

// From the board as it is until the assistant finds no move
// (getNextMoveHintCategory), every move committed as a tap on the shown hint
// commits it (commitCurrentMoveHint); the board keeps no move afterwards.
// `onMove` (may be empty) sees the board keeping each move before it is
// committed. Undecided cells are those not filled at the end.
QVGenAssistantSolve solveWithAssistant(QVGenModelBoard& board,
                                       const std::function<void(const QVGenModelBoard&)>& onMove = {});
