// The fast paths of the solver against the plain ones, and the promise that
// a pass's inner loops allocate nothing once its tables have grown.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/EquationReduction.h"
#include "family/solver/SolveStepData.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocationCount{0};

// Noise boards (every cell painted independently) with most clues: the
// searches there end stuck, in full mode, after rule 3 has done its most.
SolverCells noiseBoard(std::mt19937& random, int width, int height, int cluePercent, int decidedPercent)
{
    std::vector<int> solution;
    std::vector<int> hints;
    std::vector<int> values;
    for (int i = 0; i < width * height; ++i)
        solution.push_back(static_cast<int>(random() % 2));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int count = solver_test::blockCount(solution, width, height, r, c);
            hints.push_back(static_cast<int>(random() % 100) < cluePercent ? count : -1);
            int k = r * width + c;
            values.push_back(static_cast<int>(random() % 100) < decidedPercent ? solution[static_cast<std::size_t>(k)]
                                                                                : -1);
        }
    return SolverCells::fromGrids(width, height, hints, values);
}

std::string describe(engine::Array* steps)
{
    if (!steps)
        return "null";
    std::string text;
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        text += std::to_string(step->rank) + ":";
        for (const auto& cell : *step->getCellPositions())
            text += std::to_string(static_cast<engine::Integer*>(cell.get())->getValue()) + ",";
        text += std::to_string(step->getSolvedEquation()->clueIndex) + " ";
    }
    return text;
}

} // namespace

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(SolverPathsTest, RuleThreeMasksGiveTheSameSearchAsTheRecords)
{
    std::mt19937 random(77);
    for (int round = 0; round < 24; ++round) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("round " + std::to_string(round));
        SolverCells cells = noiseBoard(random, 6 + round % 5, 6 + round % 4, 65, round % 3 * 20);
        std::string answers[2];
        int passes[2] = {};
        for (int path = 0; path < 2; ++path) {
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(cells);
            solver->setRecordPathForTesting(path == 1);
            solver->collectEquations();
            answers[path] = describe(solver->possibleSteps(true));
            passes[path] = solver->getPassesRun();
        }
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(passes[0], passes[1]);
    }
}

TEST(SolverPathsTest, APassThatFindsNothingNewAllocatesNothing)
{
    std::mt19937 random(5);
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(noiseBoard(random, 12, 12, 65, 0));
    solver->collectEquations();
    solver->beginPassForTesting();
    // Sweeps accept what there is (rule 3 takes one deduction per equation
    // and sweep) and grow the tables, until one accepts nothing; the next
    // meets only pairs already split and candidates already taken.
    int accepted = -1;
    while (accepted != solver->getReductions()->count()) {
        accepted = solver->getReductions()->count();
        for (int i = 0; i < solver->count(); ++i) {
            solver->addReductions(solver->get(i));
            solver->addTrippleReductions(solver->get(i));
        }
    }
    long before = allocationCount.load();
    for (int i = 0; i < solver->count(); ++i) {
        solver->addReductions(solver->get(i));
        solver->addTrippleReductions(solver->get(i));
    }
    EXPECT_EQ(allocationCount.load() - before, 0);
    EXPECT_GT(solver->getReductions()->count(), 0);
}

namespace {

std::string describeReductions(engine::Array* reductions)
{
    std::string text;
    for (const auto& object : *reductions) {
        auto* reduction = static_cast<EquationReduction*>(object.get());
        const DapploEquation* s = reduction->reducedEquation.get();
        text += std::to_string(s->value) + "=";
        for (int cell : solver_test::variablesOf(s))
            text += std::to_string(cell) + ",";
        text += reduction->equationA ? "s " : "r ";
    }
    return text;
}

// One full-mode pass over the equations of `cells`, with `between` run after
// the first half of them.
template <typename Between>
std::string passWith(const SolverCells& cells, Between between)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cells);
    solver->collectEquations();
    solver->beginPassForTesting();
    for (int i = 0; i < solver->count(); ++i) {
        if (i == solver->count() / 2)
            between();
        solver->addReductions(solver->get(i));
        solver->addTrippleReductions(solver->get(i));
    }
    return describeReductions(solver->getReductions());
}

} // namespace

TEST(SolverPathsTest, TwoBoardsSearchedAtOnceGiveWhatEachGivesAlone)
{
    std::mt19937 random(31);
    for (int round = 0; round < 6; ++round) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("round " + std::to_string(round));
        SolverCells first = noiseBoard(random, 9 + round, 8 + round % 3, 65, 10);
        SolverCells second = noiseBoard(random, 14 - round, 12, 70, 0);
        std::string alone = passWith(first, [] {});
        DapploEqSolver* other = DapploEqSolver::createDapploEqSolver();
        other->setCells(second);
        other->collectEquations();
        std::string otherAlone = describe(other->possibleSteps(true));
        // The other board's whole search runs in the middle of this board's
        // pass, each in the tables of its own solver.
        std::string otherInBetween;
        std::string interleaved = passWith(first, [&] {
            DapploEqSolver* inBetween = DapploEqSolver::createDapploEqSolver();
            inBetween->setCells(second);
            inBetween->collectEquations();
            otherInBetween = describe(inBetween->possibleSteps(true));
        });
        EXPECT_FALSE(alone.empty());
        EXPECT_EQ(interleaved, alone);
        EXPECT_EQ(otherInBetween, otherAlone);
    }
}

namespace {

// A simple-mode pass over the solver's equations as they stand.
std::string simplePass(DapploEqSolver& solver)
{
    solver.beginPassForTesting();
    for (int i = 0; i < solver.count(); ++i)
        if (solver.get(i)->isActive)
            solver.addReductions(solver.get(i));
    return describeReductions(solver.getReductions());
}

} // namespace

// The duplicate test keys the reductions by the hash of their first
// ancestor's chain, which a search keeps on the equations for as long as it
// runs (they do not change within it). An equation changed by hand after the
// search is hashed again by the next pass: made equal to another one, its
// split results are refused as that one's duplicates, as a solver that never
// hashed it refuses them.
TEST(SolverPathsTest, AnEquationChangedAfterASearchIsHashedAgain)
{
    std::mt19937 random(47);
    int changed = 0;
    for (int round = 0; round < 12; ++round) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("round " + std::to_string(round));
        SolverCells cells = noiseBoard(random, 10 + round % 4, 9, 65, 0);
        // A search that runs a pass: the clue equations that decide nothing.
        DapploEqSolver* clues = DapploEqSolver::createDapploEqSolver();
        clues->setCells(cells);
        clues->collectEquations();
        DapploEqSolver* searched = DapploEqSolver::createDapploEqSolver();
        searched->setCells(cells);
        for (int i = 0; i < clues->count(); ++i)
            if (!clues->get(i)->isTrivial())
                searched->addEquation(clues->get(i));
        searched->searchSteps(false);
        // x: an equation the search hashed, the first ancestor of one it
        // made, put back into the array; y: the first equation of a
        // reduction of the next pass (found on copies, which leave the
        // equations' hashes alone).
        DapploEquation* x = nullptr;
        for (int i = 0; i < searched->count() && !x; ++i) {
            DapploEquation* source = searched->get(i)->getAncestor1();
            if (source && source->chainStamp != 0 && source->isActive)
                x = source;
        }
        if (!x)
            continue;
        searched->addEquation(x);
        // y: the first equation of a reduction of the next pass, found on
        // copies without ancestors (which leave the hashes kept on the
        // equations alone).
        DapploEqSolver* probe = DapploEqSolver::createDapploEqSolver();
        probe->setCells(cells);
        for (int i = 0; i < searched->count(); ++i) {
            DapploEquation* copy = DapploEquation::createWithEquation(searched->get(i));
            copy->setAncestor1(nullptr);
            copy->setAncestor2(nullptr);
            probe->addEquation(copy);
        }
        simplePass(*probe);
        engine::Array* reductions = probe->getReductions();
        int yIndex = -1;
        for (int i = 0; i < probe->count() && !reductions->empty() && yIndex < 0; ++i)
            if (probe->get(i) == reductions->at<EquationReduction>(0)->equationA)
                yIndex = i;
        if (yIndex < 0 || searched->get(yIndex) == x)
            continue;
        DapploEquation* y = searched->get(yIndex);
        x->value = y->value;
        x->setVariables(y->variables, y->variableCount);
        x->setAncestor1(y->getAncestor1());
        x->setAncestor2(y->getAncestor2());
        std::string again = simplePass(*searched);
        DapploEqSolver* fresh = DapploEqSolver::createDapploEqSolver();
        fresh->setCells(cells);
        for (int i = 0; i < searched->count(); ++i)
            fresh->addEquation(DapploEquation::createWithEquation(searched->get(i)));
        EXPECT_EQ(again, simplePass(*fresh));
        // The case looked for: y has a split result, which x repeats.
        for (const auto& object : *fresh->getReductions())
            if (static_cast<EquationReduction*>(object.get())->equationA == fresh->get(yIndex)) {
                ++changed;
                break;
            }
    }
    EXPECT_GT(changed, 6);
}
