/*
 * Fills the solver's flat row-major copy of a board, either from a board object or from plain
 * grids. Both ways reduce clues to 0 to 9 and values to 0 or 1, with -1 for the rest, so readers
 * need to handle no other number. The arrays start at -1, and whatever the source does not supply
 * simply keeps it.
 */
#include "family/solver/SolverCells.h"

#include "family/solver/SolverBoard.h"
#include "family/solver/ByteLanes.h"

#include <algorithm>

namespace {

std::int8_t assistantValue(int value)
{
    return value == 0 || value == 1 ? static_cast<std::int8_t>(value) : std::int8_t{-1};
}

// The range is tested on the full int before narrowing, so 256 becomes -1 and not 0.
std::int8_t clueValue(int hint)
{
    return hint >= 0 && hint <= 9 ? static_cast<std::int8_t>(hint) : std::int8_t{-1};
}

using byte_lanes::Bytes;
using byte_lanes::kLanes;

// clueValue and assistantValue over whole arrays, sixteen at a time: a
// byte outside the kept range becomes -1 (x | ~keep is x where keep is
// set, -1 elsewhere).
void copyClues(const std::int8_t* from, std::size_t n, std::int8_t* to)
{
    std::size_t k = 0;
    // The bound keeps each load and store inside the n bytes; the leftover bytes go through the
    // scalar loop below, which must follow the same rule.
    for (; k + kLanes <= n; k += kLanes) {
        Bytes hint = byte_lanes::load(from + k);
        // For 5 the comparison lanes are all ones, their complement is 0 and 5 stays; for 12 the
        // complement is all ones and the result is -1.
        byte_lanes::store(to + k, hint | ~((hint >= 0) & (hint <= 9)));
    }
    for (; k < n; ++k)
        to[k] = clueValue(from[k]);
}

void copyValues(const std::int8_t* from, std::size_t n, std::int8_t* to)
{
    std::size_t k = 0;
    for (; k + kLanes <= n; k += kLanes) {
        Bytes value = byte_lanes::load(from + k);
        byte_lanes::store(to + k, value | ~((value == 0) | (value == 1)));
    }
    for (; k < n; ++k)
        to[k] = assistantValue(from[k]);
}

} // namespace

void SolverCells::readBoard(const SolverBoard& board)
{
    width = board.solverColsCount();
    height = board.solverRowsCount();
    // A negative size has to be cleared before the casts below, which would turn it into a huge
    // unsigned count.
    if (width < 0 || height < 0) {
        width = 0;
        height = 0;
    }
    std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    hints.assign(cells, -1);
    values.assign(cells, -1);
    // The board's plain copies, where it keeps them, give the same numbers
    // as its getters in one sweep: no virtual call and no object per cell.
    const std::vector<std::int8_t>* plainHints = nullptr;
    const std::vector<std::int8_t>* plainValues = nullptr;
    if (board.solverPlainCells(plainHints, plainValues)) {
        // The smaller size wins: 90 plain clues for 100 cells leave the last 10 at -1, and surplus
        // entries are ignored.
        copyClues(plainHints->data(), std::min(cells, plainHints->size()), hints.data());
        copyValues(plainValues->data(), std::min(cells, plainValues->size()), values.data());
        return;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int index = board.solverCellIndex(row, column);
            // The place in the copy is computed from row and column, because the board's own index
            // may follow another order.
            std::size_t k = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
            if (index < 0)
                continue;
            hints[k] = clueValue(board.solverCellHint(index));
            values[k] = assistantValue(board.solverCellCurrent(index));
        }
    }
}

SolverCells SolverCells::fromGrids(int width, int height, const std::vector<int>& hintGrid,
                                   const std::vector<int>& valueGrid)
{
    SolverCells cells;
    // If either side is not positive, both become 0, so width and height always agree with the
    // empty arrays.
    cells.width = width > 0 && height > 0 ? width : 0;
    cells.height = width > 0 && height > 0 ? height : 0;
    std::size_t n = static_cast<std::size_t>(cells.width) * static_cast<std::size_t>(cells.height);
    cells.hints.assign(n, -1);
    cells.values.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        // Grids may be shorter than the board; cells past their end stay without a clue or
        // undecided.
        if (i < hintGrid.size())
            cells.hints[i] = clueValue(hintGrid[i]);
        if (i < valueGrid.size())
            cells.values[i] = assistantValue(valueGrid[i]);
    }
    return cells;
}
