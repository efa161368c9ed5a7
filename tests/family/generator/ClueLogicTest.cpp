#include "family/generator/ClueLogic.h"
#include "family/generator/PuzzlePicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using puzzle_generator::ClueLogic;
using puzzle_generator::LogicStrength;

// Whether the logic solves the clues from an empty board.
bool solvesFromEmpty(int width, int height, const std::vector<int>& clues, LogicStrength strength)
{
    ClueLogic logic(width, height, clues, strength);
    return logic.propagate() && logic.isSolved();
}

// The removal trial undoes only what followed from the clue and propagates
// from there; its verdict must be the one a solve from an empty board
// gives, for every clue tried, kept or not, and the cells must stay the
// picture's.
TEST(ClueLogicTest, EveryRemovalTrialAgreesWithASolveFromEmpty)
{
    struct Case {
        const char* name;
        int width;
        int height;
        std::uint64_t seed;
        LogicStrength strength;
    };
    const Case cases[] = {
        {"square, one clue at a time", 9, 9, 1, LogicStrength::SingleClue},
        {"square, clue pairs", 9, 9, 2, LogicStrength::CluePairs},
        {"wide", 14, 5, 3, LogicStrength::CluePairs},
        {"tall", 4, 13, 4, LogicStrength::CluePairs},
        {"one row", 12, 1, 5, LogicStrength::CluePairs},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        puzzle_picture::SeededRandom random(row.seed);
        std::vector<int> cells = puzzle_picture::regions(row.width, row.height, random);
        std::vector<int> clues = puzzle_picture::cluesOf(cells, row.width, row.height);
        ClueLogic logic(row.width, row.height, clues, row.strength);
        ASSERT_TRUE(logic.propagate());
        if (!logic.isSolved())
            continue;
        int n = row.width * row.height;
        int kept = 0;
        for (int step = 0; step < n; ++step) {
            int cell = static_cast<int>(random.below(n));
            if (clues[static_cast<std::size_t>(cell)] < 0)
                continue;
            std::vector<int> without = clues;
            without[static_cast<std::size_t>(cell)] = -1;
            bool expected = solvesFromEmpty(row.width, row.height, without, row.strength);
            ASSERT_EQ(logic.tryRemove(cell), expected) << "clue at " << cell;
            if (expected) {
                clues = without;
                ++kept;
            }
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(logic.value(k), cells[static_cast<std::size_t>(k)]) << "cell " << k;
            ASSERT_EQ(logic.clue(cell), clues[static_cast<std::size_t>(cell)]);
        }
        EXPECT_GT(kept, 0);
    }
}

// A 3 by 1 board with a clue 1 on every cell: no clue alone decides a
// cell, but the left clue's cells {0, 1} are all the middle clue sees
// apart from cell 2, and both hold one painted cell, so cell 2 is empty;
// the rest follows one clue at a time.
TEST(ClueLogicTest, PairsDecideWhatOneClueCannot)
{
    std::vector<int> clues = {1, 1, 1};
    ClueLogic single(3, 1, clues, LogicStrength::SingleClue);
    ASSERT_TRUE(single.propagate());
    EXPECT_EQ(single.undecidedCells(), 3);

    ClueLogic pairs(3, 1, clues, LogicStrength::CluePairs);
    ASSERT_TRUE(pairs.propagate());
    ASSERT_TRUE(pairs.isSolved());
    EXPECT_EQ(pairs.value(0), 0);
    EXPECT_EQ(pairs.value(1), 1);
    EXPECT_EQ(pairs.value(2), 0);
}

TEST(ClueLogicTest, ContradictingCluesFailToPropagate)
{
    // A 2 by 1 board cannot hold a clue 3.
    ClueLogic logic(2, 1, {3, -1}, LogicStrength::CluePairs);
    EXPECT_FALSE(logic.propagate());
}

} // namespace
