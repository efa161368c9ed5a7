#pragma once

#include "family/solver/SolverCells.h"

#include <vector>

// The first search of a hint request, told from the board's numbers alone
// where that is possible. Its equations are then the clue equations as the
// board gives them, and when one of them already decides its cells, the
// search ends there: its steps are exactly those equations, in cell order,
// each of category 1 (one clue settles it with the cells already decided),
// and the hint is one of them. Counting painted and undecided cells per
// block finds them without making an equation object per clue, which is
// most of the cost of a request on a large board.
class ClueStepScan {
public:
    enum class Outcome {
        // No clue block has an undecided cell: the search answers null.
        NoEquation,
        // A clue the board contradicts: the search answers null.
        Contradiction,
        // Clue equations that decide their cells, in `stepClues`.
        Steps,
        // None decides its cells: the search needs the passes.
        NoStep,
    };

    // Clue cells (in index order) whose block has undecided cells and whose
    // equation decides them all, into `stepClues` (emptied first; filled
    // only for Steps).
    static Outcome scan(const SolverCells& cells, std::vector<int>& stepClues);
};
