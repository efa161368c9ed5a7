#pragma once

#include <cstdint>
#include <vector>

class SolverBoard;

// What the assistant reads of a board, copied once per search: the size, the
// clue of every cell and its current value. Values are 1 painted, 0 marked,
// -1 for anything else (the assistant treats every other value as
// undecided). The search never changes the board, so one copy serves all of
// its passes, and the inner loops index plain arrays instead of calling the
// board's virtual getters.
struct SolverCells {
    int width = 0;
    int height = 0;
    std::vector<std::int8_t> hints;
    std::vector<std::int8_t> values;

    int count() const { return width * height; }
    bool isInFrame(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
    int hint(int index) const { return index >= 0 && index < count() ? hints[static_cast<std::size_t>(index)] : -1; }
    int currentValue(int index) const
    {
        return index >= 0 && index < count() ? values[static_cast<std::size_t>(index)] : -1;
    }

    // Reads the board's size, clues and current values.
    void readBoard(const SolverBoard& board);
    // A board of the given size from row-major clues and values (tests and
    // tools that have no board object).
    static SolverCells fromGrids(int width, int height, const std::vector<int>& hints, const std::vector<int>& values);
};
