/*
 * Pins the mapping from solving moves, counted per category, to a difficulty level from 0 to 7,
 * and from a level to its display name. The hardest category present carries the most weight, and
 * counts or shares decide between neighboring levels.
 */
#include "family/generator/DifficultyLevel.h"

#include <gtest/gtest.h>

namespace {

using puzzle_generator::difficultyLevel;

TEST(DifficultyLevelTest, LevelsFromMovesPerCategory)
{
    struct Case {
        const char* name;
        std::map<int, int> categories;
        int level;
    };
    // Two-clue moves are judged by share: 2 of 40 moves is 1 in 20 and gives level 2, while 4 of
    // 40 is 1 in 10 and gives level 3.
    const Case cases[] = {
        {"no moves", {}, 0},
        {"one-clue moves only", {{1, 40}}, 1},
        {"two-clue moves, 1 in 20", {{1, 38}, {2, 2}}, 2},
        {"two-clue moves, 1 in 10", {{1, 36}, {2, 4}}, 3},
        {"one three-clue move", {{1, 30}, {2, 5}, {3, 1}}, 4},
        {"two three-clue moves", {{1, 30}, {3, 2}}, 5},
        {"a four-clue move", {{1, 30}, {3, 5}, {4, 1}}, 6},
        {"a five-clue move", {{1, 30}, {5, 1}}, 7},
        {"a category far above", {{1, 3}, {12, 1}}, 7},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(difficultyLevel(row.categories), row.level);
    }
}

TEST(DifficultyLevelTest, NamesAreTheGamesNames)
{
    EXPECT_EQ(puzzle_generator::difficultyName(1), "Ultra easy");
    EXPECT_EQ(puzzle_generator::difficultyName(5), "Medium plus");
    EXPECT_EQ(puzzle_generator::difficultyName(7), "Very hard");
    // Levels just outside 1 to 7 have an empty name.
    EXPECT_EQ(puzzle_generator::difficultyName(0), "");
    EXPECT_EQ(puzzle_generator::difficultyName(8), "");
}

} // namespace
