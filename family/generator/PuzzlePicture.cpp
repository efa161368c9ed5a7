/*
 * Makes pictures from a random source and derives the clues from them. The same block count serves
 * both the clues and the smoothing of regions. Each picture moves the caller's random source on,
 * so a second call gives another picture, and the order of calls is part of what a seed means.
 */
#include "family/generator/PuzzlePicture.h"

namespace puzzle_picture {

// The cell itself counts too. On a grid of at least 3 by 3, a corner has 4 cells in its block, an
// edge 6 and an inner cell 9.
int blockCount(const std::vector<int>& cells, int width, int height, int index, int* inGrid)
{
    int r = index / width;
    int c = index % width;
    int painted = 0;
    int count = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (r + dr >= 0 && r + dr < height && c + dc >= 0 && c + dc < width) {
                ++count;
                painted += cells[static_cast<std::size_t>((r + dr) * width + c + dc)];
            }
    if (inGrid)
        *inGrid = count;
    return painted;
}

std::vector<int> cluesOf(const std::vector<int>& cells, int width, int height)
{
    std::vector<int> clues(cells.size());
    for (int index = 0; index < static_cast<int>(cells.size()); ++index)
        clues[static_cast<std::size_t>(index)] = blockCount(cells, width, height, index);
    return clues;
}

std::vector<int> regions(int width, int height, SeededRandom& random)
{
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<int> cells(n);
    for (auto& cell : cells)
        cell = random.chance(50) ? 1 : 0;
    for (int round = 0; round < 3; ++round) {
        // A separate buffer, so that every cell of a round sees the round before and not
        // neighbours already changed.
        std::vector<int> next(n);
        for (int index = 0; index < static_cast<int>(n); ++index) {
            int inGrid = 0;
            int painted = blockCount(cells, width, height, index, &inGrid);
            // A tie draws at random: a corner with 2 of 4 painted, for example. An inner block of
            // 9 cannot tie, since 9 is odd. Only ties draw, so the number of draws depends on the
            // picture.
            next[static_cast<std::size_t>(index)] = 2 * painted > inGrid ? 1 : 2 * painted == inGrid ? random.below(2) : 0;
        }
        cells.swap(next);
    }
    return cells;
}

std::vector<int> noise(int width, int height, SeededRandom& random)
{
    std::vector<int> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& cell : cells)
        cell = random.below(2);
    return cells;
}

} // namespace puzzle_picture
