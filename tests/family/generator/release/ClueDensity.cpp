#include "family/generator/PuzzleGenerator.h"
#include "family/generator/SolutionCounter.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzle_generator;

// Every made puzzle from 30 by 30 up keeps at most a quarter of its cells
// as clues, gets there without the budget stopping it, and stays unique.
TEST(ClueDensity, AtMostAQuarterOfTheCellsAreClues)
{
    struct Case {
        int side;
        std::uint64_t seed;
    };
    for (const Case& row : {Case{30, 2026}, Case{50, 2027}}) {
        SCOPED_TRACE(row.side);
        GeneratorOptions options;
        options.width = row.side;
        options.height = row.side;
        options.seed = row.seed;
        GeneratorResult result = generatePuzzle(options);
        ASSERT_TRUE(result.ok) << result.error;
        int cells = row.side * row.side;
        EXPECT_LE(4 * result.puzzle.clueCount(), cells) << result.puzzle.clueCount() << " clues";
        EXPECT_FALSE(result.budgetEnded);
        EXPECT_TRUE(result.solve.solved);
        EXPECT_EQ(countSolutions(row.side, row.side, result.puzzle.clues).solutions, 1);
    }
}

// The exact counter on a wide board: with rows of 200 cells a wrong choice
// used to be found wrong only rows later, after millions of nodes (and a
// 200 by 200 board gave up at the limit). Probing failed cells keeps it to
// a few thousand.
TEST(ExactCounter, DecidesAWideBoardWithinAHundredThousandNodes)
{
    for (std::uint64_t seed : {6, 7}) {
        SCOPED_TRACE(seed);
        GeneratorOptions options;
        options.width = 200;
        options.height = 24;
        options.seed = seed;
        GeneratorResult result = generatePuzzle(options);
        ASSERT_TRUE(result.ok) << result.error;
        SolutionCount count = countSolutions(200, 24, result.puzzle.clues, 100000);
        EXPECT_EQ(count.solutions, 1);
        EXPECT_EQ(count.solution, result.puzzle.solution);
    }
}

} // namespace
