#pragma once

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "family/solver/DapploEquation.h"

#include <vector>

// Readers shared by the assistant's tests.
namespace solver_test {

// The equation's variables in their order.
inline std::vector<int> variablesOf(const DapploEquation* equation)
{
    return {equation->variables, equation->variables + equation->variableCount};
}

// The values of an array of integer objects, in order.
inline std::vector<int> intsOf(engine::Array* array)
{
    std::vector<int> values;
    for (const auto& entry : *array)
        values.push_back(static_cast<engine::Integer*>(entry.get())->getValue());
    return values;
}

// The painted cells of the block around (row, col) of a width x height
// picture of 0s and 1s, row by row: the clue that cell would carry.
inline int blockCount(const std::vector<int>& picture, int width, int height, int row, int col)
{
    int count = 0;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (r >= 0 && r < height && c >= 0 && c < width)
                count += picture[static_cast<std::size_t>(r * width + c)];
    return count;
}

// A raw-noise picture (every cell painted at even odds) and the clues of
// about cluePercent % of its cells, drawn from `random` in that order.
struct NoiseBoard {
    std::vector<int> picture;
    std::vector<int> hints;
};

template <class Random>
NoiseBoard noiseBoard(Random& random, int width, int height, int cluePercent)
{
    int n = width * height;
    NoiseBoard board;
    for (int k = 0; k < n; ++k)
        board.picture.push_back(static_cast<int>(random() % 2));
    board.hints.assign(static_cast<std::size_t>(n), -1);
    for (int k = 0; k < n; ++k)
        if (static_cast<int>(random() % 100) < cluePercent)
            board.hints[static_cast<std::size_t>(k)] = blockCount(board.picture, width, height, k / width, k % width);
    return board;
}

} // namespace solver_test
