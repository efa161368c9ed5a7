#pragma once

#include "family/generator/GeneratedPuzzle.h"
#include "generic/model/QVGenModelAssistantSolve.h"

class QVDapploModelBoard;

// The hint assistant playing a puzzle from an empty board, one hinted move
// after another, the way a player who always takes the hint would (the
// generic board's solveWithAssistant).
namespace puzzle_generator {

using AssistantSolve = QVGenAssistantSolve;

// A board of the puzzle's clues and solution with every cell undecided
// (autoreleased; open a pool first). Null when the grids do not fit.
QVDapploModelBoard* makeEmptyBoard(const GeneratedPuzzle& puzzle);

// solveWithAssistant on makeEmptyBoard.
AssistantSolve solveFromEmpty(const GeneratedPuzzle& puzzle);

} // namespace puzzle_generator
