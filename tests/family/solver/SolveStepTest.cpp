/*
 * Runs the solver's simple search on small hand-made boards and checks the steps it returns: their
 * cells, values, rank, category and the equation that yields them. A shared helper turns clue,
 * solution and save rows into a board, lets the solver collect its equations and returns the found
 * steps, or null when there are none. Another test feeds hand-built steps straight to the category
 * filter. Each test opens an autorelease pool before it creates engine objects.
 */
#include "family/solver/SolveStep.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/SolveStepData.h"
#include "tests/family/model/DapploBoardMaking.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/family/solver/SolverTestSupport.h"

using Rows = std::vector<std::string>;

namespace {

using solver_test::intsOf;

// The steps of a simple search on the board as the save leaves it.
engine::Array* stepsOf(const Rows& clues, const Rows& solution, const Rows& current)
{
    QVDapploModelBoard* board = dapplo_boards::makeBoard(clues, solution, dapplo_boards::makeSave(current));
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(board);
    // Must come before the search, which works on the collected equations and has no step to find
    // without them.
    solver->collectEquations();
    return solver->possibleSteps(false);
}

} // namespace

TEST(SolveStepTest, OneClueStepsAreCategoryOne)
{
    engine::AutoreleasePool pool;
    // Cells are row-major indexes. In the last row, clue 5 has cells 0 and 3 painted, so 5 - 2 = 3
    // remain for the three undecided cells 1, 2 and 4, and all get painted.
    struct Row {
        const char* name;
        Rows clues;
        Rows solution;
        Rows current;
        std::vector<int> cells;
        int value;
        // The clue count times 100 plus the number of cells: one clue deciding three cells gives
        // 103.
        int rank;
    } rows[] = {
        {"clue 0 with three undecided cells", {"0 -1", "-1 -1"}, {"0 0", "0 1"}, {"-1 -1", "-1 0"}, {0, 1, 2}, 0, 103},
        {"clue 4 in a corner", {"-1 -1 -1", "-1 -1 -1", "-1 -1 4"}, {"0 0 0", "0 1 1", "0 1 1"},
         {"-1 -1 -1", "-1 -1 -1", "-1 -1 -1"}, {4, 5, 7, 8}, 1, 104},
        {"clue 5 with two painted cells", {"-1 -1 -1", "-1 5 -1", "-1 -1 -1"}, {"1 1 1", "1 1 0", "0 0 0"},
         {"1 -1 -1", "1 -1 0", "0 0 0"}, {1, 2, 4}, 1, 103},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Array* steps = stepsOf(row.clues, row.solution, row.current);
        ASSERT_NE(steps, nullptr);
        ASSERT_EQ(steps->count(), 1);
        auto* step = steps->at<SolveStepData>(0);
        EXPECT_EQ(intsOf(step->getCellPositions()), row.cells);
        EXPECT_EQ(intsOf(step->getCellValues()), std::vector<int>(row.cells.size(), row.value));
        EXPECT_EQ(step->rank, row.rank);
        EXPECT_EQ(step->category, 1);
        ASSERT_NE(step->getSolvedEquation(), nullptr);
        EXPECT_GE(step->getSolvedEquation()->clueIndex, 0);
    }
}

TEST(SolveStepTest, AStepThatNeedsTwoCluesIsCategoryTwo)
{
    engine::AutoreleasePool pool;
    // {0, 1, 2} = 2 and {1, 2, 3} = 1 share {1, 2}, which must hold one
    // painted cell: cell 0 is painted and cell 3 marked, neither by one clue.
    engine::Array* steps = stepsOf({"-1 2 1 -1"}, {"1 1 0 0"}, {"-1 -1 -1 -1"});
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->count(), 2);
    auto* paint = steps->at<SolveStepData>(0);
    EXPECT_EQ(intsOf(paint->getCellPositions()), (std::vector<int>{0}));
    EXPECT_EQ(intsOf(paint->getCellValues()), (std::vector<int>{1}));
    EXPECT_EQ(paint->rank, 201);
    EXPECT_EQ(paint->category, 2);
    // A derived equation belongs to no single clue, hence -1, but the origin still names a clue
    // cell, which can anchor a hint.
    EXPECT_EQ(paint->getSolvedEquation()->clueIndex, -1);
    EXPECT_EQ(paint->getSolvedEquation()->originClueIndex, 1);
    // The shared pair uses up the second clue's 1, leaving 1 - 1 = 0 for cell 3.
    auto* mark = steps->at<SolveStepData>(1);
    EXPECT_EQ(intsOf(mark->getCellPositions()), (std::vector<int>{3}));
    EXPECT_EQ(intsOf(mark->getCellValues()), (std::vector<int>{0}));
    EXPECT_EQ(mark->category, 2);
}

TEST(SolveStepTest, OnlyTheLowestCategoryIsKeptInEquationOrder)
{
    engine::AutoreleasePool pool;
    engine::Array* steps = engine::Array::create();
    int categories[] = {2, 1, 3, 1};
    for (int category : categories) {
        SolveStepData* step = SolveStepData::create();
        // The rank has to be set first, since the category is computed from it: 203 gives 2.
        step->rank = category * 100 + 3;
        step->caclulateCategoryFromRank();
        steps->addObject(step);
    }
    engine::Array* kept = SolveStep::filterStepsByComplexity(steps);
    ASSERT_EQ(kept->count(), 2);
    // Compares pointers: the filter hands back the same step objects, not copies.
    EXPECT_EQ(kept->objectAtIndex(0), steps->objectAtIndex(1));
    EXPECT_EQ(kept->objectAtIndex(1), steps->objectAtIndex(3));
    EXPECT_EQ(SolveStep::filterStepsByComplexity(nullptr), nullptr);
}

// Two painted among three undecided cells is neither none nor all, so no cell is settled and the
// result is null, not an empty array.
TEST(SolveStepTest, AnEquationWithOpenCountIsNoStep)
{
    engine::AutoreleasePool pool;
    // Clue 2 over three undecided cells, nothing else.
    EXPECT_EQ(stepsOf({"-1 2 -1"}, {"1 1 0"}, {"-1 -1 -1"}), nullptr);
}
