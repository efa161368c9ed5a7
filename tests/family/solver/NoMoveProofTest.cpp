// The proof that a search answers null, against the search itself: on raw
// noise boards (mostly not unique, so that the search ends stuck in full
// mode), at every state of a walk that makes the search's own first step
// and now and then a move by hand, a proven state is one where the search
// finds nothing; and the proof does hold on stuck states.

#include "engine/base/AutoreleasePool.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolverCells.h"
#include "family/solver/SolverWorkspace.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The cells that hold clues.
std::vector<int> clueCellsOf(const std::vector<int>& hints)
{
    std::vector<int> clues;
    for (std::size_t k = 0; k < hints.size(); ++k)
        if (hints[k] >= 0)
            clues.push_back(static_cast<int>(k));
    return clues;
}

// The search as a hint request runs it: simple mode, then full mode when
// the easiest step is of category 5 or more. The first step's cells and
// value, or nothing.
bool searchFinds(const SolverCells& cells, std::vector<int>& stepCells, int& paint)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cells);
    solver->collectClueEquations();
    if (!solver->searchSteps(false))
        return false;
    if (solver->getStepRecords().front().category >= 5) {
        solver->collectClueEquations();
        if (!solver->searchSteps(true))
            return false;
    }
    const SolveStepRecord& step = solver->getStepRecords().front();
    stepCells.clear();
    for (int i = 0; i < step.cellCount(); ++i)
        stepCells.push_back(step.cell(i));
    paint = step.paint;
    return true;
}

// The walk's next state: the search's first step made, or, where it found
// none, moves by hand, right and wrong (and now and then the walk's end).
bool walkOn(std::mt19937& random, const std::vector<int>& picture, std::vector<int>& values, bool found,
            const std::vector<int>& stepCells, int paint)
{
    if (found) {
        for (int cell : stepCells)
            values[static_cast<std::size_t>(cell)] = paint;
        return true;
    }
    if (random() % 3 == 0)
        return false;
    unsigned n = static_cast<unsigned>(values.size());
    for (int moves = 0; moves < 3; ++moves) {
        int cell = static_cast<int>(random() % n);
        values[static_cast<std::size_t>(cell)] =
            random() % 4 == 0 ? 1 - picture[static_cast<std::size_t>(cell)] : picture[static_cast<std::size_t>(cell)];
    }
    return true;
}

// A search's steps as (category, rank, paint, cells...), in order, the
// full-mode restart's included.
std::vector<std::vector<int>> stepsOf(DapploEqSolver& solver, bool fullMode)
{
    std::vector<std::vector<int>> steps;
    if (!solver.searchSteps(fullMode))
        return steps;
    for (const SolveStepRecord& step : solver.getStepRecords()) {
        std::vector<int> entry{step.category, step.rank, step.paint};
        for (int i = 0; i < step.cellCount(); ++i)
            entry.push_back(step.cell(i));
        steps.push_back(entry);
    }
    return steps;
}

// The same, empty where a simple-mode search restarts in full mode.
std::vector<std::vector<int>> searchedSteps(DapploEqSolver& solver, bool fullMode)
{
    std::vector<std::vector<int>> steps = stepsOf(solver, fullMode);
    if (!fullMode && solver.restartedInFullMode())
        steps.clear();
    return steps;
}

// The searches of the clues `forced` (when they end on steps of their own)
// against those of all `clues`: the simple-mode one, and the full-mode one
// where the simple-mode one ends on category 5 or more.
void compareWithTheWholeSearch(const SolverCells& cells, const std::vector<int>& clues, const std::vector<int>& forced,
                               int& compared, int& comparedFull)
{
    auto search = [&](const std::vector<int>& of, bool fullMode) {
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setCells(cells);
        for (int clue : of) {
            DapploEquation* equation = DapploEquation::createForClue(clue);
            DapploEqSolver::buildClueEquation(cells, equation, clue);
            if (equation->variableCount >= 1)
                solver->addEquation(equation);
        }
        return searchedSteps(*solver, fullMode);
    };
    std::vector<std::vector<int>> steps = search(forced, false);
    if (steps.empty())
        return;
    ASSERT_EQ(steps, search(clues, false));
    ++compared;
    if (steps.front()[0] < 5)
        return;
    std::vector<std::vector<int>> full = search(forced, true);
    if (full.empty())
        return;
    ASSERT_EQ(full, search(clues, true));
    ++comparedFull;
}

// What the stuck end of the search of the clues `forced` alone tells of the
// whole search of `clues` (NoMoveProof::wholeSearchAfterPart) holds: null,
// or the steps of the full-mode search of `forced`. `besideOthers` counts
// the answers the others' passes were asked for, which are held to the
// search's own passes too.
struct StuckParts {
    int noMove = 0;
    int fullSearchOfPart = 0;
    int besideOthers = 0;
};

void checkAStuckPart(const SolverCells& cells, const std::vector<int>& clues, const std::vector<int>& forced,
                     SolverWorkspace& workspace, StuckParts& seen)
{
    auto searchOf = [&](const std::vector<int>& of) {
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setCells(cells);
        solver->addClueEquationsOf(of);
        return solver;
    };
    DapploEqSolver* part = searchOf(forced);
    part->setRestartsInFullMode(false);
    part->setProvesFullPhase(true);
    if (part->searchSteps(false))
        return;
    NoMoveProof::PartEnd end = NoMoveProof::wholeSearchAfterPart(*part, clues, forced, workspace);
    if (end == NoMoveProof::PartEnd::Unknown)
        return;
    std::vector<std::vector<int>> whole = stepsOf(*searchOf(clues), false);
    if (end == NoMoveProof::PartEnd::NoMove) {
        ++seen.noMove;
        EXPECT_TRUE(whole.empty());
    } else {
        ++seen.fullSearchOfPart;
        DapploEqSolver* full = searchOf(forced);
        std::vector<std::vector<int>> steps = stepsOf(*full, true);
        if (!steps.empty() && part->getPassesRun() + full->getPassesRun() <= DapploEqSolver::kMaxPasses) {
            EXPECT_EQ(steps, whole);
        }
    }
    if (end == NoMoveProof::PartEnd::NoMove && part->lastPassChangedNothing())
        return;
    // The others' passes were asked: they end the whole simple-mode phase
    // on the part's last pass, as the search of theirs runs them (it goes
    // on while they find something new).
    ++seen.besideOthers;
    std::vector<int> others;
    for (int clue : clues)
        if (!std::binary_search(forced.begin(), forced.end(), clue))
            others.push_back(clue);
    DapploEqSolver* search = searchOf(others);
    search->setRestartsInFullMode(false);
    ASSERT_FALSE(search->searchSteps(false));
    for (int passes = 1; passes <= search->getPassesRun(); ++passes)
        EXPECT_EQ(searchOf(others)->passFindsSomethingNew(passes), passes < search->getPassesRun()) << passes;
}

// The proof by parts: on states of walks over noise boards wide enough to
// fall into several components, the search of the components the proof
// leaves alone, when it ends on steps of its own (no restart), ends on the
// whole search's steps in the same order, and so does the full-mode search
// that follows one ending on category 5 or more; and no components left
// means the proof holds.
TEST(NoMoveProofTest, TheComponentsItCannotProveGiveTheWholeSearchsSteps)
{
    std::mt19937 random(1812);
    SolverWorkspace workspace;
    int compared = 0;
    int comparedFull = 0;
    StuckParts seen;
    for (int round = 0; round < 5; ++round) {
        int width = 12 + round % 3 * 3;
        int height = 11 + round % 2 * 4;
        int n = width * height;
        auto [picture, hints] = solver_test::noiseBoard(random, width, height, 60 + round % 3 * 5);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        std::vector<int> clues = clueCellsOf(hints);
        for (int step = 0; step <= n; ++step) {
            engine::AutoreleasePool pool;
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            SolverCells cells = SolverCells::fromGrids(width, height, hints, values);
            std::vector<int> forced;
            NoMoveProof::forcedClues(cells, clues, workspace, forced);
            ASSERT_EQ(forced.empty(), NoMoveProof::provesNoMove(cells, workspace));
            if (!forced.empty() && forced.size() < clues.size()) {
                compareWithTheWholeSearch(cells, clues, forced, compared, comparedFull);
                checkAStuckPart(cells, clues, forced, workspace, seen);
            }
            std::vector<int> stepCells;
            int paint = 0;
            bool found = searchFinds(cells, stepCells, paint);
            if (!walkOn(random, picture, values, found, stepCells, paint))
                break;
        }
    }
    EXPECT_GT(compared, 50);
}

// The same beside a part of the board that is stuck for good (a strip of
// undecided cells holding clues 4 whose blocks do not meet, kept apart by
// two decided columns without clues), on walks of the search's own steps
// over noise boards whose simple-mode search now and then ends on category
// 5 or more (the rounds below are among the first of this generator that
// do), so that the full-mode search is compared too.
TEST(NoMoveProofTest, BesideAStuckPartTheSearchesAreThoseOfTheRest)
{
    std::mt19937 random(5);
    SolverWorkspace workspace;
    int compared = 0;
    int comparedFull = 0;
    StuckParts seen;
    for (int round = 0; round <= 51; ++round) {
        int width = 8 + round % 5 * 2;
        int height = 8 + round % 4 * 2;
        int n = width * height;
        auto [picture, hints] = solver_test::noiseBoard(random, width, height, 50 + round % 7 * 5);
        if (round != 19 && round != 23 && round != 38 && round != 42 && round != 49 && round != 51)
            continue;
        int wide = width + 2 + 3;
        std::vector<int> wideHints(static_cast<std::size_t>(wide * height), -1);
        std::vector<int> wideValues(static_cast<std::size_t>(wide * height), -1);
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c)
                wideHints[static_cast<std::size_t>(r * wide + c)] = hints[static_cast<std::size_t>(r * width + c)];
            wideValues[static_cast<std::size_t>(r * wide + width)] = 0;
            wideValues[static_cast<std::size_t>(r * wide + width + 1)] = 0;
            if (r % 3 == 1 && r + 1 < height)
                wideHints[static_cast<std::size_t>(r * wide + width + 3)] = 4;
        }
        std::vector<int> clues = clueCellsOf(wideHints);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        for (int step = 0; step < n; ++step) {
            engine::AutoreleasePool pool;
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c)
                    wideValues[static_cast<std::size_t>(r * wide + c)] = values[static_cast<std::size_t>(r * width + c)];
            SolverCells cells = SolverCells::fromGrids(wide, height, wideHints, wideValues);
            std::vector<int> forced;
            NoMoveProof::forcedClues(cells, clues, workspace, forced);
            // All of them where the proof gives up (a clue that decides
            // its cells already); else never those of the stuck part.
            if (!forced.empty() && forced.size() < clues.size()) {
                for (int clue : forced)
                    ASSERT_LT(clue % wide, width);
                compareWithTheWholeSearch(cells, clues, forced, compared, comparedFull);
                checkAStuckPart(cells, clues, forced, workspace, seen);
            }
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(SolverCells::fromGrids(width, height, hints, values));
            solver->collectClueEquations();
            if (!solver->searchSteps(false))
                break;
            const SolveStepRecord& first = solver->getStepRecords().front();
            for (int i = 0; i < first.cellCount(); ++i)
                values[static_cast<std::size_t>(first.cell(i))] = first.paint;
        }
    }
    EXPECT_GT(compared, 50);
    EXPECT_GT(comparedFull, 5);
}

// States of noise boards large enough that the part the proof cannot
// settle is most of the board, but not all of it, where the simple-mode
// search restarts in full mode: the part's search usually ends on a pass
// that still changed the array, so whether the whole one ends there too is
// asked of the others. Each board is walked by every step of each search
// at once, and on from its stuck states by moves by hand (some wrong).
TEST(NoMoveProofTest, AStuckPartShownToGiveNothingIsOneTheWholeSearchGivesNothingFor)
{
    std::mt19937 random(2512);
    SolverWorkspace workspace;
    StuckParts seen;
    for (int round = 0; round < 16; ++round) {
        int width = 18 + round % 3 * 3;
        int height = 17 + round % 2 * 4;
        int n = width * height;
        auto [picture, hints] = solver_test::noiseBoard(random, width, height, 60 + round % 2 * 5);
        std::vector<int> clues = clueCellsOf(hints);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        for (int state = 0; state < n; ++state) {
            engine::AutoreleasePool pool;
            SCOPED_TRACE("round " + std::to_string(round) + " state " + std::to_string(state));
            SolverCells cells = SolverCells::fromGrids(width, height, hints, values);
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(cells);
            solver->collectClueEquations();
            bool found = solver->searchSteps(false);
            if (solver->restartedInFullMode()) {
                std::vector<int> forced;
                NoMoveProof::forcedClues(cells, clues, workspace, forced);
                if (!forced.empty() && forced.size() < clues.size())
                    checkAStuckPart(cells, clues, forced, workspace, seen);
            }
            if (found) {
                for (const SolveStepRecord& step : solver->getStepRecords())
                    for (int i = 0; i < step.cellCount(); ++i)
                        values[static_cast<std::size_t>(step.cell(i))] = step.paint;
            } else if (!walkOn(random, picture, values, false, {}, 0)) {
                break;
            }
        }
    }
    EXPECT_GT(seen.noMove, 3);
    EXPECT_GT(seen.fullSearchOfPart, 3);
    EXPECT_GT(seen.besideOthers, 3);
}

TEST(NoMoveProofTest, AProvenStateIsOneWhereTheSearchFindsNothing)
{
    std::mt19937 random(20261225);
    SolverWorkspace workspace;
    int proven = 0;
    int stuck = 0;
    for (int round = 0; round < 40; ++round) {
        int width = 6 + round % 5 * 2;
        int height = 5 + round % 4 * 3;
        int cluePercent = 55 + round % 6 * 5;
        int n = width * height;
        auto [picture, hints] = solver_test::noiseBoard(random, width, height, cluePercent);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        for (int step = 0; step <= n; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            SolverCells cells = SolverCells::fromGrids(width, height, hints, values);
            std::vector<int> stepCells;
            int paint = 0;
            bool found = searchFinds(cells, stepCells, paint);
            bool proof = NoMoveProof::provesNoMove(cells, workspace);
            if (proof) {
                ASSERT_FALSE(found);
            }
            proven += proof ? 1 : 0;
            stuck += found ? 0 : 1;
            if (!walkOn(random, picture, values, found, stepCells, paint))
                break;
        }
    }
    EXPECT_GT(stuck, 0);
    // The proof is for stuck boards: it must hold on many of them.
    EXPECT_GT(proven, stuck / 3);
}

// Boards whose clues repeat, where most contents meet a neighbourhood the
// proof has already seen: a checkerboard of 4/5 clues (no move at all), the
// same with a few cells decided or clues taken away (moves appear, and the
// proof must then not hold wherever the search finds one).
TEST(NoMoveProofTest, RepeatingNeighbourhoodsGiveTheSearchsAnswer)
{
    std::mt19937 random(4242);
    SolverWorkspace workspace;
    int moves = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int size = 12 + round;
        int phase = round % 2;
        int n = size * size;
        std::vector<int> hints(static_cast<std::size_t>(n), -1);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        for (int r = 1; r + 1 < size; ++r)
            for (int c = 1; c + 1 < size; ++c)
                hints[static_cast<std::size_t>(r * size + c)] = (r + c + phase) % 2 ? 5 : 4;
        for (int change = 0; change < round * size / 3; ++change) {
            int cell = static_cast<int>(random() % static_cast<unsigned>(n));
            if (round % 3 == 1)
                values[static_cast<std::size_t>(cell)] = (cell / size + cell % size + phase) % 2;
            else
                hints[static_cast<std::size_t>(cell)] = -1;
        }
        SolverCells cells = SolverCells::fromGrids(size, size, hints, values);
        std::vector<int> stepCells;
        int paint = 0;
        bool found = searchFinds(cells, stepCells, paint);
        bool proof = NoMoveProof::provesNoMove(cells, workspace);
        if (round < 3) {
            EXPECT_TRUE(proof);
        }
        if (proof) {
            EXPECT_FALSE(found);
        }
        moves += found ? 1 : 0;
    }
    EXPECT_GT(moves, 0);
}

} // namespace
