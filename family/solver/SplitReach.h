#pragma once

#include "family/solver/CellChanges.h"
#include "family/solver/SolverCells.h"
#include "family/solver/SolverWorkspace.h"

#include <vector>

// How near a cell the first split pass of the search can derive anything,
// told from the board's numbers alone, for a board on which no clue
// equation decides its cells.
//
// The first pass then derives only from pairs of clue equations that share
// undecided cells, when the bounds of their shared cells meet, three parts:
// the shared cells, and each equation without them. Its steps are those
// parts that have cells and decide them (the clue equations decide none).
// Whether a pair's parts are such depends on the two clues' blocks and
// nothing else; what else the pass asks of a pair (whether it is kept,
// whether it was split already, whether its part is a duplicate) can only
// refuse it. So a pass over the clue equations of a square around the cell
// finds no step unless the square holds both clues of a pair whose parts
// include a step.
class SplitReach {
public:
    // The smallest k such that the clues at a Chebyshev distance of at most
    // k from (row, column) include both clues of such a pair; -1 when no
    // pair of the board is one. Searches outward, ring by ring, so its cost
    // grows with the answer, not with the board. `changes`, the log of the
    // cells' keeper when it has one, spares the comparison of the cells
    // with those the workspace's tables were made from.
    static int nearestPairRing(const SolverCells& cells, int row, int column, SolverWorkspace& workspace,
                               const CellChanges& changes = {});
    // Keeps of `clues` those within `margin` (Chebyshev) of a clue of such
    // a pair that lies at a Chebyshev distance from `inner` to `outer` from
    // (row, column), in their order. Costs the cells from `inner` to
    // `outer`, the margins of the pairs' clues there, and the clues.
    static void keepCluesNearPairs(const SolverCells& cells, int row, int column, int inner, int outer, int margin,
                                   SolverWorkspace& workspace, std::vector<int>& clues,
                                   const CellChanges& changes = {});
};
