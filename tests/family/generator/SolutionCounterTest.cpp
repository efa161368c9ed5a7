#include "family/generator/SolutionCounter.h"
#include "family/generator/PuzzlePicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using puzzle_generator::countSolutions;

// Every filling of a tiny board checked against its clues: the oracle.
int bruteForceSolutions(int width, int height, const std::vector<int>& clues)
{
    int n = width * height;
    int found = 0;
    for (int mask = 0; mask < (1 << n) && found < 2; ++mask) {
        std::vector<int> cells(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            cells[static_cast<std::size_t>(k)] = (mask >> k) & 1;
        bool fits = true;
        for (int k = 0; k < n && fits; ++k)
            if (clues[static_cast<std::size_t>(k)] >= 0)
                fits = puzzle_picture::blockCount(cells, width, height, k) == clues[static_cast<std::size_t>(k)];
        found += fits;
    }
    return found;
}

TEST(SolutionCounterTest, SmallBoards)
{
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<int> clues;
        int solutions;
    };
    const Case cases[] = {
        {"no clue: every cell free", 2, 2, {-1, -1, -1, -1}, 2},
        {"a 4 on a 2 by 2 board", 2, 2, {4, -1, -1, -1}, 1},
        {"a 0 on a 2 by 2 board", 2, 2, {-1, -1, -1, 0}, 1},
        {"a 5 cannot fit a 2 by 2 board", 2, 2, {5, -1, -1, -1}, 0},
        {"two clues that disagree", 3, 1, {2, -1, 0}, 0},
        {"ends 1 and 1: the middle or both ends", 3, 1, {1, -1, 1}, 2},
        {"1 1 1: the middle only", 3, 1, {1, 1, 1}, 1},
        {"a cell no clue sees", 4, 1, {0, -1, -1, -1}, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(countSolutions(row.width, row.height, row.clues).solutions, row.solutions);
        EXPECT_EQ(bruteForceSolutions(row.width, row.height, row.clues), row.solutions);
    }
}

// Random clue sets on boards of up to 16 cells: the counter agrees with
// every filling tried, and its one solution fits the clues.
TEST(SolutionCounterTest, AgreesWithBruteForceOnRandomBoards)
{
    puzzle_picture::SeededRandom random(42);
    for (int round = 0; round < 300; ++round) {
        int width = 1 + random.below(4);
        int height = 1 + random.below(4);
        std::vector<int> cells = puzzle_picture::noise(width, height, random);
        std::vector<int> clues = puzzle_picture::cluesOf(cells, width, height);
        for (int& clue : clues)
            if (random.chance(40))
                clue = -1;
        SCOPED_TRACE(round);
        auto count = countSolutions(width, height, clues);
        ASSERT_EQ(count.solutions, bruteForceSolutions(width, height, clues));
        ASSERT_GE(count.solutions, 1); // the picture itself fits
        if (count.solutions == 1) {
            EXPECT_EQ(count.solution, cells);
        }
    }
}

TEST(SolutionCounterTest, GivesUpAtItsNodeLimit)
{
    // Clue 4 on every other cell of a wide board with nothing forced: the
    // search must branch, and a limit of one node stops it.
    int width = 20;
    int height = 3;
    puzzle_picture::SeededRandom random(7);
    std::vector<int> cells = puzzle_picture::noise(width, height, random);
    std::vector<int> clues(cells.size(), -1);
    for (int c = 0; c < width; c += 2)
        clues[static_cast<std::size_t>(width + c)] = puzzle_picture::blockCount(cells, width, height, width + c);
    EXPECT_EQ(countSolutions(width, height, clues, 1).solutions, -1);
}

} // namespace
