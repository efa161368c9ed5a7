#pragma once

#include "family/generator/GeneratedPuzzle.h"

#include <functional>
#include <map>

class NextMoveData;
class QVDapploModelBoard;

// The hint assistant playing a puzzle from an empty board, one hinted move
// after another, the way a player who always takes the hint would.
namespace puzzle_generator {

struct AssistantSolve {
    bool solved = false;
    int moves = 0;
    int undecided = 0;
    int hardestCategory = 0;
    // Moves per category.
    std::map<int, int> categories;
};

// A board of the puzzle's clues and solution with every cell undecided
// (autoreleased; open a pool first). Null when the grids do not fit.
QVDapploModelBoard* makeEmptyBoard(const GeneratedPuzzle& puzzle);

// From the board as it is until the assistant finds no move: every move is
// committed as a tap on the shown hint commits it. `onMove` (may be empty)
// sees each move before it is committed.
AssistantSolve solveWithAssistant(QVDapploModelBoard& board,
                                  const std::function<void(const NextMoveData&)>& onMove = {});

// solveWithAssistant on makeEmptyBoard.
AssistantSolve solveFromEmpty(const GeneratedPuzzle& puzzle);

} // namespace puzzle_generator
