/*
 * Runs the whole generator and checks what its callers rely on: repeatable output, one solution,
 * distinct identifiers, and respect for the requested clue share, difficulty and budget. make
 * fills the options and calls generatePuzzle, and tests that need a budget or a progress callback
 * set the options themselves. Results are judged from outside, with countSolutions for uniqueness
 * and solveFromEmpty with difficultyLevel for the rating. Many expectations are tied to a
 * particular seed, so a change in how random numbers are drawn can alter them.
 */
#include "family/generator/PuzzleGenerator.h"

#include "engine/base/AutoreleasePool.h"
#include "family/generator/DifficultyLevel.h"
#include "family/generator/PuzzleDocument.h"
#include "family/generator/SolutionCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace puzzle_generator;

GeneratorResult make(int width, int height, std::uint64_t seed, int difficulty = 0, double keep = 0)
{
    GeneratorOptions options;
    options.width = width;
    options.height = height;
    options.seed = seed;
    options.difficulty = difficulty;
    options.keep = keep;
    // A constant time, so two runs with the same options cannot differ because of the clock.
    options.creationTime = 1700000000;
    return generatePuzzle(options);
}

struct SizeAndSeed {
    int width;
    int height;
    std::uint64_t seed;
};

// Besides squares up to 20 by 20, the list has a single cell and the same shape lying and
// standing, 8 by 3 and 3 by 8.
const SizeAndSeed someBoards[] = {
    {1, 1, 1}, {5, 5, 2}, {8, 3, 3}, {3, 8, 4}, {10, 10, 5}, {15, 12, 6}, {20, 20, 7},
};

TEST(PuzzleGeneratorTest, TheSameOptionsGiveTheSameBytes)
{
    for (const SizeAndSeed& board : someBoards) {
        SCOPED_TRACE(std::to_string(board.width) + "x" + std::to_string(board.height) + " seed " +
                     std::to_string(board.seed));
        GeneratorResult first = make(board.width, board.height, board.seed);
        GeneratorResult second = make(board.width, board.height, board.seed);
        ASSERT_TRUE(first.ok) << first.error;
        EXPECT_EQ(puzzleDocumentText(first.puzzle), puzzleDocumentText(second.puzzle));
        // The next seed must give a different text even for the 1 by 1 board, where both seeds may
        // well draw the same single cell. Something besides the picture has to vary with the seed.
        EXPECT_NE(puzzleDocumentText(first.puzzle),
                  puzzleDocumentText(make(board.width, board.height, board.seed + 1).puzzle));
    }
}

// Made puzzles have exactly one solution, the picture, by the counter that
// shares nothing with the assistant, and the assistant solves them from an
// empty board.
TEST(PuzzleGeneratorTest, EveryMadePuzzleHasOneSolutionAndTheAssistantFindsIt)
{
    engine::AutoreleasePool pool;
    // Sizes 4, 7, 10, 13 and 16 with eight seeds each make 40 puzzles. The height is one more than
    // the width, so code that swaps the two is more likely to show.
    for (int size = 4; size <= 16; size += 3)
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::to_string(size) + " seed " + std::to_string(seed));
            GeneratorResult result = make(size, size + 1, seed);
            ASSERT_TRUE(result.ok) << result.error;
            SolutionCount count = countSolutions(size, size + 1, result.puzzle.clues);
            ASSERT_EQ(count.solutions, 1);
            EXPECT_EQ(count.solution, result.puzzle.solution);
            AssistantSolve solve = solveFromEmpty(result.puzzle);
            EXPECT_TRUE(solve.solved);
            // The stored difficulty must equal the level worked out again from the moves of this
            // fresh solve.
            EXPECT_EQ(difficultyLevel(solve.categories), result.puzzle.difficulty);
        }
}

TEST(PuzzleGeneratorTest, IdentifiersDifferOverAThousandSeeds)
{
    std::set<std::string> serials;
    std::set<std::string> guids;
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        GeneratorResult result = make(4, 4, seed);
        ASSERT_TRUE(result.ok);
        serials.insert(result.puzzle.serialNumber);
        guids.insert(result.puzzle.guid);
    }
    // A set drops duplicates, so any size below 1000 means that two seeds shared an identifier.
    EXPECT_EQ(serials.size(), 1000u);
    EXPECT_EQ(guids.size(), 1000u);
    // Seeds that agree modulo a million once shared an identifier.
    EXPECT_NE(make(4, 4, 7).puzzle.serialNumber, make(4, 4, 1000007).puzzle.serialNumber);
    // So do the same seed at two sizes, or with another option.
    EXPECT_NE(make(4, 4, 7).puzzle.serialNumber, make(5, 4, 7).puzzle.serialNumber);
    // The 0 is the default difficulty, passed just to reach the keep argument, so the two calls
    // differ in keep alone.
    EXPECT_NE(make(6, 6, 7).puzzle.serialNumber, make(6, 6, 7, 0, 0.5).puzzle.serialNumber);
}

TEST(PuzzleGeneratorTest, KeepsTheShareOfCluesAskedFor)
{
    GeneratorResult result = make(12, 12, 3, 0, 0.5);
    ASSERT_TRUE(result.ok);
    // Half of the 12 * 12 = 144 cells. The share must be met exactly and still leave one solution.
    EXPECT_EQ(result.puzzle.clueCount(), 72);
    EXPECT_EQ(countSolutions(12, 12, result.puzzle.clues).solutions, 1);
}

TEST(PuzzleGeneratorTest, ASmallBudgetEndsTheRemovalAndSaysSo)
{
    GeneratorOptions options;
    options.width = 20;
    options.height = 20;
    options.seed = 9;
    options.budget = 500;
    GeneratorResult result = generatePuzzle(options);
    ASSERT_TRUE(result.ok);
    // Running out of budget is not a failure: the result is ok, the flag is set, and more than 200
    // of the 400 cells still carry a clue. The same board and seed without the small budget must
    // finish its removal.
    EXPECT_TRUE(result.budgetEnded);
    EXPECT_GT(result.puzzle.clueCount(), 200);
    EXPECT_FALSE(make(20, 20, 9).budgetEnded);
}

TEST(PuzzleGeneratorTest, UltraEasyPuzzlesNeedOneClueAtATime)
{
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        GeneratorResult result = make(12, 12, seed, 1);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.level, 1);
        EXPECT_EQ(result.solve.hardestCategory, 1);
    }
}

// The hard levels need moves that combine three clues: asked for, they are
// reached, the moves are there, and the puzzle still has one solution.
TEST(PuzzleGeneratorTest, AHardLevelAskedForIsReached)
{
    struct Case {
        std::uint64_t seed;
        int level;
        int category3Moves;
    };
    // The pairs follow the level rules: one three-clue move gives level 4 and two give level 5. A
    // four-clue move would raise the level to 6, which is why the hardest category must be exactly
    // 3.
    for (const Case& row : {Case{3, 4, 1}, Case{4, 5, 2}}) {
        SCOPED_TRACE(row.level);
        GeneratorResult result = make(15, 15, row.seed, row.level);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.level, row.level);
        EXPECT_EQ(result.solve.hardestCategory, 3);
        EXPECT_GE(result.solve.categories[3], row.category3Moves);
        EXPECT_EQ(countSolutions(15, 15, result.puzzle.clues).solutions, 1);
    }
}

TEST(PuzzleGeneratorTest, ReportsProgress)
{
    GeneratorOptions options;
    options.width = 30;
    options.height = 30;
    options.seed = 1;
    int calls = 0;
    GeneratorProgress last;
    // The callback captures calls and last by reference, so both must live until generatePuzzle
    // returns. Each report overwrites the one before, leaving the final one in last.
    options.progress = [&](const GeneratorProgress& progress) {
        ++calls;
        last = progress;
    };
    GeneratorResult result = generatePuzzle(options);
    ASSERT_TRUE(result.ok);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(last.cells, 900);
    // The last report must describe the finished puzzle. Its clues and removed counts add up to
    // the 30 * 30 = 900 cells, so a report sent before the final removal would fail here.
    EXPECT_EQ(last.clues, result.puzzle.clueCount());
    EXPECT_EQ(last.removed, 900 - result.puzzle.clueCount());
}

} // namespace
