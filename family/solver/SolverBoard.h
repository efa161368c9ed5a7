#pragma once

#include <cstdint>
#include <vector>

// The board as the solver reads it: its size and, cell by cell, the clue and
// the current value. The family's model board answers it, so the solver
// needs no model class and the model is the only one of the two that
// depends on the other. The solver never writes to a board.
class SolverBoard {
public:
    virtual int solverColsCount() const = 0;
    virtual int solverRowsCount() const = 0;
    // The index of the cell at (row, column), negative for none.
    virtual int solverCellIndex(int row, int column) const = 0;
    // The clue of the cell, 0 to 9; -1 without one.
    virtual int solverCellHint(int index) const = 0;
    virtual int solverCellCurrent(int index) const = 0;
    // The board's plain copies of clues and values by index, where it keeps
    // them in row-major order; false otherwise (the solver then reads cell
    // by cell).
    virtual bool solverPlainCells(const std::vector<std::int8_t>*& hints,
                                  const std::vector<std::int8_t>*& values) const = 0;

protected:
    ~SolverBoard() = default;
};
