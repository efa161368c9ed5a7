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

} // namespace
