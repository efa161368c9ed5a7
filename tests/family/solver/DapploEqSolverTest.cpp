/*
 * Runs the solver on small boards, from gathering clue equations to the steps it answers with.
 * Some tests give clues and cell values and let collectEquations build the array; the others put
 * hand-made equations into a solver of a 6 by 1 board and run one stage on them, such as splitting
 * a pair by its common cells or searching for steps. Results are mostly read back as integer lists
 * and compared in order, so the order of equations and of their cells is checked too. Every test
 * opens its AutoreleasePool before it makes an object.
 */
#include "family/solver/DapploEqSolver.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "family/solver/SolveStepData.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/family/solver/SolverTestSupport.h"

namespace {

using solver_test::intsOf;
using solver_test::variablesOf;

// Cells a to f of the examples are cells 0 to 5 of a 6 by 1 board.
enum { a, b, c, d, e, f };

// Both grids are listed row by row. A hint of -1 is a cell without a clue; a value is -1 for
// undecided, 0 for marked and 1 for painted. Callers that leave both out supply their equations by
// hand. The solver is never released here, so a pool must be open in the caller.
DapploEqSolver* solverOf(int width, int height, std::vector<int> hints = {}, std::vector<int> values = {})
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(SolverCells::fromGrids(width, height, hints, values));
    return solver;
}

// Stands for a clue whose whole block is still undecided: the value still equals the clue's
// number, and the original cells are the variables. The clue index serves as the equation's
// identity when ancestors are checked, so tests give each equation its own.
DapploEquation* clueEquation(std::vector<int> cells, int value, int clue)
{
    DapploEquation* eq = DapploEquation::createForClue(clue);
    eq->setVariables(cells.data(), static_cast<int>(cells.size()));
    eq->value = value;
    eq->clueIndex = clue;
    eq->originClueIndex = clue;
    eq->clueNumber = value;
    eq->setOriginalCellsPlain(cells.data(), static_cast<int>(cells.size()));
    return eq;
}

} // namespace

TEST(DapploEqSolverTest, ClueEquationsCoverTheInGridBlock)
{
    engine::AutoreleasePool pool;
    // 4 by 3 board: clue 0 in the corner, 2 on the top edge, 5 inside.
    DapploEqSolver* solver = solverOf(4, 3, {0, 2, -1, -1, -1, -1, 5, -1, -1, -1, -1, -1});
    solver->collectEquations();
    ASSERT_EQ(solver->count(), 3);
    EXPECT_EQ(variablesOf(solver->get(0)), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(solver->get(0)->value, 0);
    EXPECT_EQ(variablesOf(solver->get(1)), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    // The clue 5 is at index 6, which is row 1, column 2 of a board 4 wide. Its block is rows 0 to
    // 2 and columns 1 to 3, listed row by row: 1, 2, 3, then 5, 6, 7, then 9, 10, 11.
    EXPECT_EQ(variablesOf(solver->get(2)), (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
    EXPECT_EQ(solver->get(2)->clueIndex, 6);
    EXPECT_EQ(solver->get(2)->clueNumber, 5);
    // The ID of a clue equation is an Integer with the clue's cell index, while split and rule 3
    // equations carry a String. The cast is therefore right only for the kind of equation expected
    // here.
    EXPECT_EQ(static_cast<engine::Integer*>(solver->get(2)->getEqID())->getValue(), 6);
    EXPECT_EQ(intsOf(solver->get(0)->getOriginalCells()), (std::vector<int>{0, 1, 4, 5}));
}

TEST(DapploEqSolverTest, DecidedCellsLeaveTheVariablesAndPaintedOnesLowerTheValue)
{
    engine::AutoreleasePool pool;
    // A clue 3 in a 2 by 2 board with one painted and one marked cell, and a
    // clue whose block is wholly decided (no equation).
    DapploEqSolver* solver = solverOf(2, 2, {3, -1, -1, -1}, {-1, 1, 0, -1});
    solver->collectEquations();
    ASSERT_EQ(solver->count(), 1);
    // Cell 1 is painted and cell 2 marked, so both leave the variables, but only the painted one
    // counts towards the clue: 3 - 1 = 2 over cells 0 and 3. The original cells still hold the
    // full block of four.
    EXPECT_EQ(variablesOf(solver->get(0)), (std::vector<int>{0, 3}));
    EXPECT_EQ(solver->get(0)->value, 2);
    EXPECT_EQ(solver->get(0)->originalCellsCount(), 4);

    DapploEqSolver* full = solverOf(2, 1, {1, -1}, {1, 0});
    full->collectEquations();
    EXPECT_EQ(full->count(), 0);
    EXPECT_EQ(full->possibleSteps(false), nullptr);
}

TEST(DapploEqSolverTest, OverlapWithOpenCommonCountGivesNoSplit)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    solver->addEquation(clueEquation({a, b, c}, 2, a));
    solver->addEquation(clueEquation({b, c, d}, 2, d));
    // From a + b + c = 2 the common cells b and c hold 1 or 2 painted, as a is painted or not. The
    // other equation gives the same range through d. As the count is not fixed, nothing may be
    // split off.
    EXPECT_FALSE(solver->splitEquations(false));
    EXPECT_EQ(solver->count(), 2);
}

TEST(DapploEqSolverTest, ForcedCommonCountSplitsAndTheNextSearchFindsTheRest)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    DapploEquation* eqE = clueEquation({a, b, c, d}, 3, a);
    DapploEquation* eqF = clueEquation({c, d, e}, 1, e);
    solver->addEquation(eqE);
    solver->addEquation(eqF);
    // The first equation needs at least 3 - 2 = 1 painted among c and d, because a and b can take
    // only two. The second allows at most 1. So c + d = 1 is certain, which leaves a + b = 2 and e
    // = 0.
    ASSERT_TRUE(solver->splitEquations(false));
    ASSERT_EQ(solver->count(), 3);
    // The split equation comes first in the array, followed by what is left of the two equations
    // in their old order.
    DapploEquation* s = solver->get(0);
    EXPECT_TRUE(static_cast<engine::String*>(s->getEqID())->isEqual("split"));
    EXPECT_EQ(variablesOf(s), (std::vector<int>{c, d}));
    EXPECT_EQ(s->value, 1);
    EXPECT_EQ(s->clueIndex, -1);
    EXPECT_EQ(s->getAncestor1()->clueIndex, a);
    EXPECT_EQ(s->getAncestor2()->clueIndex, e);
    EXPECT_EQ(variablesOf(solver->get(1)), (std::vector<int>{a, b}));
    EXPECT_EQ(solver->get(1)->value, 2);
    EXPECT_EQ(solver->get(1)->clueIndex, -1); // trivial: no longer one clue's
    EXPECT_EQ(variablesOf(solver->get(2)), (std::vector<int>{e}));
    EXPECT_EQ(solver->get(2)->value, 0);
    // A remainder names the equation it was cut from as its first ancestor and the partner of the
    // split as its second, so here the two are the other way round from those of S.
    EXPECT_EQ(solver->get(2)->getAncestor1()->clueIndex, e);
    EXPECT_EQ(solver->get(2)->getAncestor2()->clueIndex, a);

    // Both remainders are now trivial and give a step each: two painted of two paints a and b,
    // none of one marks e. S, with one painted of two, decides no cell and adds no step.
    engine::Array* steps = solver->possibleSteps(false);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->count(), 2);
    EXPECT_EQ(intsOf(steps->at<SolveStepData>(0)->getCellPositions()), (std::vector<int>{a, b}));
    EXPECT_EQ(intsOf(steps->at<SolveStepData>(0)->getCellValues()), (std::vector<int>{1, 1}));
    EXPECT_EQ(intsOf(steps->at<SolveStepData>(1)->getCellPositions()), (std::vector<int>{e}));
    EXPECT_EQ(intsOf(steps->at<SolveStepData>(1)->getCellValues()), (std::vector<int>{0}));
}

TEST(DapploEqSolverTest, APairIsSplitOnceWhicheverIsMetFirst)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    solver->addEquation(clueEquation({a, b, c, d}, 3, a));
    solver->addEquation(clueEquation({c, d, e}, 1, e));
    // addReductions is called directly here, without splitEquations around it, so the test begins
    // the pass itself.
    solver->beginPassForTesting();
    EXPECT_TRUE(solver->addReductions(solver->get(0)));
    // The pair was already recorded from the first equation's side. Meeting it again from the
    // second must neither report success nor store a second reduction.
    EXPECT_FALSE(solver->addReductions(solver->get(1)));
    EXPECT_EQ(solver->getReductions()->count(), 1);
}

TEST(DapploEqSolverTest, ASplitThatTakesEveryCellReplacesBothByS)
{
    engine::AutoreleasePool pool;
    // Equal equations: S takes every cell, and both remainders are empty.
    DapploEqSolver* solver = solverOf(6, 1);
    DapploEquation* one = clueEquation({a, b}, 1, a);
    DapploEquation* two = clueEquation({a, b}, 1, b);
    solver->addEquation(one);
    solver->addEquation(two);
    ASSERT_TRUE(solver->splitEquations(false));
    ASSERT_EQ(solver->count(), 1);
    EXPECT_EQ(variablesOf(solver->get(0)), (std::vector<int>{a, b}));
    EXPECT_TRUE(static_cast<engine::String*>(solver->get(0)->getEqID())->isEqual("split"));
}

TEST(DapploEqSolverTest, IntersectionBoundsAndTheRuleThreeExample)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    DapploEquation* eqE = clueEquation({a, b, c, d}, 3, a);
    DapploEquation* eqF = clueEquation({c, d, e}, 2, e);
    DapploEquation* eqG = clueEquation({c, d, f}, 1, f);
    EquationIntersection* in = solver->makeIntersections(eqE, eqF);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::vector<int>(in->sharedCells, in->sharedCells + in->sharedCount), (std::vector<int>{c, d}));
    EXPECT_EQ(std::vector<int>(in->nonSharedCells, in->nonSharedCells + in->nonSharedCount),
              (std::vector<int>{a, b}));
    // The first equation leaves 3 - 2 = 1 to 2 painted in c and d; the second leaves 2 - 1 = 1 to
    // 2. The rest of the first equation, a and b, then holds between 3 - 2 = 1 and 3 - 1 = 2.
    EXPECT_EQ(in->minShared, 1);
    EXPECT_EQ(in->maxShared, 2);
    EXPECT_EQ(in->minNonShared, 1);
    EXPECT_EQ(in->maxNonShared, 2);

    solver->addEquation(eqE);
    solver->addEquation(eqF);
    solver->addEquation(eqG);
    solver->beginPassForTesting();
    // The intersection says that c and d hold at least one painted cell. The third equation allows
    // one in c, d and f together, so f must be unpainted: an equation over f with value 0.
    ASSERT_TRUE(solver->checkIntersectionToEquation(eqG, in));
    auto* reduction = solver->getReductions()->at<EquationReduction>(0);
    ASSERT_NE(reduction, nullptr);
    EXPECT_EQ(reduction->equationA, nullptr);
    DapploEquation* s = reduction->reducedEquation.get();
    EXPECT_TRUE(static_cast<engine::String*>(s->getEqID())->isEqual("tripple rule 3"));
    EXPECT_EQ(variablesOf(s), (std::vector<int>{f}));
    EXPECT_EQ(s->value, 0);
    EXPECT_FALSE(s->isActive);
    // The ancestors are the equation that was tested first, then the two behind the intersection
    // in the order they were given to makeIntersections.
    EXPECT_EQ(s->getAncestor1()->clueIndex, f);
    EXPECT_EQ(s->getAncestor2()->clueIndex, a);
    EXPECT_EQ(s->getThirdEq()->clueIndex, e);
    EXPECT_FALSE(solver->checkIntersectionToEquation(eqG, in)); // the same again is a duplicate
    // Tested against the first of its own two equations, the intersection yields nothing new: a
    // and b may still hold one or two painted cells.
    EXPECT_FALSE(solver->checkIntersectionToEquation(eqE, in));
}

TEST(DapploEqSolverTest, ContradictingBoundsGiveNoIntersection)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    // E forces both common cells painted, F allows none.
    EXPECT_EQ(solver->makeIntersections(clueEquation({a, b}, 2, a), clueEquation({a, b, c}, 0, c)), nullptr);
    // Equations without a common cell still give an object. Null means that the bounds contradict
    // each other, so it can't be used as a test for overlap.
    EXPECT_NE(solver->makeIntersections(clueEquation({a, b}, 1, a), clueEquation({d, e}, 1, d)), nullptr);
}

TEST(DapploEqSolverTest, ContradictionAnswersNull)
{
    engine::AutoreleasePool pool;
    // A clue 0 next to a painted cell.
    DapploEqSolver* solver = solverOf(2, 1, {0, -1}, {-1, 1});
    solver->collectEquations();
    // The painted cell lowers the clue's 0 to -1, which no set of cells can meet. possibleSteps
    // answers null here just as it does when there is no equation, so isInInvalidState is what
    // tells the two apart.
    EXPECT_TRUE(solver->isInInvalidState());
    EXPECT_EQ(solver->possibleSteps(false), nullptr);
}

TEST(DapploEqSolverTest, EqualEquationsOverTheSameCellsEndTheSearch)
{
    engine::AutoreleasePool pool;
    // Five clues whose undecided cells are the same two cells, one painted
    // among them: every pass splits them into new copies of themselves, and
    // rule 3 adds results without cells.
    DapploEqSolver* solver = solverOf(6, 1);
    // The indexes 10 to 14 lie outside the six cells of the board. They only keep the five
    // equations apart as different clues.
    for (int clue = 0; clue < 5; ++clue)
        solver->addEquation(clueEquation({a, b}, 1, 10 + clue));
    EXPECT_EQ(solver->possibleSteps(true), nullptr);
    // No step can come of one painted cell among two, so the search has to notice by itself that
    // it gets no further. The bound fails if it goes on pass after pass.
    EXPECT_LT(solver->getPassesRun(), 10);
}

TEST(DapploEqSolverTest, ReferenceMapListsActiveEquationsPerCellInArrayOrder)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = solverOf(6, 1);
    DapploEquation* first = clueEquation({a, b}, 1, a);
    DapploEquation* second = clueEquation({b, c}, 1, c);
    DapploEquation* inactive = clueEquation({b}, 1, d);
    inactive->isActive = false;
    solver->addEquation(first);
    solver->addEquation(second);
    solver->addEquation(inactive);
    engine::IntDictionary* map = solver->createEqPtRefMap();
    // Each cell of the board has a list, even one that no equation touches, so a lookup such as
    // the one for f below gives an empty list and not null.
    EXPECT_EQ(map->count(), 6);
    auto* list = map->objectForKeyAs<engine::Array>(b);
    // Three equations contain b, but the inactive one is left out. The entries are the very
    // objects that were added, not copies.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->objectAtIndex(0), first);
    EXPECT_EQ(list->objectAtIndex(1), second);
    EXPECT_EQ(map->objectForKeyAs<engine::Array>(f)->count(), 0);
}
