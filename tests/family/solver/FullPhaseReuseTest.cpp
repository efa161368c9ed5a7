// A full-mode search asked right after a simple-mode search that restarted
// in full mode takes the restart's result: it must be what a solver of its
// own gives for the same full-mode search, in steps, passes, work and the
// equation array left. On raw-noise boards walked by the search's own
// steps (mostly not unique, so that the simple search often ends stuck and
// restarts), and after moves by hand, which must keep a stale result out.

#include "engine/base/AutoreleasePool.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolverCells.h"
#include "family/solver/SolverWorkspace.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Everything a caller can read of a search's outcome.
std::string outcome(DapploEqSolver& solver, bool found)
{
    std::string text = std::string(found ? "found" : "none") + " passes " + std::to_string(solver.getPassesRun()) +
                       " work " + std::to_string(solver.getEquationsVisited()) + " |";
    for (const SolveStepRecord& step : solver.getStepRecords()) {
        text += " " + std::to_string(step.rank) + "/" + std::to_string(step.category) + "/" +
                std::to_string(step.paint) + ":";
        for (int i = 0; i < step.cellCount(); ++i)
            text += std::to_string(step.cell(i)) + ",";
    }
    text += " |";
    for (int i = 0; i < solver.count(); ++i) {
        const DapploEquation* e = solver.get(i);
        text += " " + std::to_string(e->value) + "/" + std::to_string(e->clueIndex) + "/" +
                std::to_string(e->isActive) + ":";
        for (int cell : solver_test::variablesOf(e))
            text += std::to_string(cell) + ",";
    }
    return text;
}

std::string freshSearch(const SolverCells& cells, bool fullMode, bool passesOverRuleThree = true,
                        SolverWorkspace* workspace = nullptr)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setWorkspace(workspace);
    solver->setPassesOverRuleThreeForTesting(passesOverRuleThree);
    solver->setCells(cells);
    solver->collectClueEquations();
    bool found = solver->searchSteps(fullMode);
    return outcome(*solver, found);
}

std::string freshFullSearch(const SolverCells& cells) { return freshSearch(cells, true); }

// Raw-noise boards walked by the simple-mode search's own first step, until
// it finds none: visit(cells, picture, step, solver, found) sees every state
// with its simple-mode search (the solver is the visitor's to use further).
template <class Visit>
void walkNoiseBoards(std::mt19937& random, int rounds, Visit visit)
{
    for (int round = 0; round < rounds; ++round) {
        int width = 8 + round % 4 * 3;
        int height = 7 + round % 3 * 4;
        int cluePercent = 60 + round % 3 * 5;
        int n = width * height;
        auto [picture, hints] = solver_test::noiseBoard(random, width, height, cluePercent);
        std::vector<int> values(static_cast<std::size_t>(n), -1);
        for (int step = 0; step <= n; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            engine::AutoreleasePool pool;
            SolverCells cells = SolverCells::fromGrids(width, height, hints, values);
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(cells);
            solver->collectClueEquations();
            bool found = solver->searchSteps(false);
            std::vector<int> stepCells;
            int paint = 0;
            if (found) {
                const SolveStepRecord& first = solver->getStepRecords().front();
                for (int i = 0; i < first.cellCount(); ++i)
                    stepCells.push_back(first.cell(i));
                paint = first.paint;
            }
            visit(cells, picture, step, *solver, found);
            if (!found)
                break;
            for (int cell : stepCells)
                values[static_cast<std::size_t>(cell)] = paint;
        }
    }
}

TEST(FullPhaseReuseTest, AFullSearchAfterARestartIsTheFullSearchOfItsOwn)
{
    std::mt19937 random(1225);
    int restarts = 0;
    walkNoiseBoards(random, 8, [&](const SolverCells& cells, const std::vector<int>& picture, int step,
                                   DapploEqSolver& solver, bool) {
        int simplePasses = solver.getPassesRun();
        solver.collectClueEquations();
        std::string full = outcome(solver, solver.searchSteps(true));
        EXPECT_EQ(full, freshFullSearch(cells));
        bool restarted = solver.getPassesRun() < simplePasses;
        restarts += restarted ? 1 : 0;
        // The board changed by hand under the same solver: its next full
        // search must not be the last restart's.
        if (restarted || step % 7 == 3) {
            SolverCells moved = cells;
            int cell = static_cast<int>(random() % static_cast<unsigned>(cells.count()));
            moved.values[static_cast<std::size_t>(cell)] =
                static_cast<std::int8_t>(picture[static_cast<std::size_t>(cell)]);
            solver.setCells(moved);
            solver.collectClueEquations();
            std::string after = outcome(solver, solver.searchSteps(true));
            EXPECT_EQ(after, freshFullSearch(moved));
        }
    });
    // The walks must have met simple searches that restarted (they run
    // more passes than the full search alone).
    EXPECT_GT(restarts, 5);
}

// A simple-mode search told not to restart is the search up to its
// restart: the same outcome where it does not restart, and null where it
// would.
TEST(FullPhaseReuseTest, ASimpleSearchWithoutItsRestartEndsWhereTheRestartWouldBegin)
{
    std::mt19937 random(1226);
    int restarts = 0;
    walkNoiseBoards(random, 6, [&](const SolverCells& cells, const std::vector<int>&, int, DapploEqSolver& whole,
                                   bool found) {
        DapploEqSolver* stopped = DapploEqSolver::createDapploEqSolver();
        stopped->setRestartsInFullMode(false);
        stopped->setCells(cells);
        stopped->collectClueEquations();
        bool stoppedFound = stopped->searchSteps(false);
        EXPECT_FALSE(stopped->restartedInFullMode());
        if (whole.restartedInFullMode()) {
            ++restarts;
            EXPECT_FALSE(stoppedFound);
        } else {
            EXPECT_EQ(outcome(*stopped, stoppedFound), outcome(whole, found));
        }
    });
    EXPECT_GT(restarts, 3);
}

// A full-mode pass whose rule 3 can only give equations without cells runs
// without it, unless it ends the search, and where a simple-mode pass of the
// workspace's last simple-mode search went on from the same array, its
// array stands for the pass's: the searches must be those with rule 3 in
// every pass, in steps, passes, work and the array left. Simple-mode
// searches that restart, and full-mode searches after a simple-mode one, of
// the same solver or of one of their own, as the hint request runs them;
// one workspace serves the searches of every board and state, as a board's
// serves its requests (what the passes keep is the workspace's).
TEST(FullPhaseReuseTest, PassesWithoutRuleThreeLeaveTheSearchAsItWas)
{
    std::mt19937 random(1227);
    SolverWorkspace kept;
    int restarts = 0;
    walkNoiseBoards(random, 8, [&](const SolverCells& cells, const std::vector<int>&, int step, DapploEqSolver& whole,
                                   bool found) {
        EXPECT_EQ(outcome(whole, found), freshSearch(cells, false, false));
        restarts += whole.restartedInFullMode() ? 1 : 0;
        std::string full = freshSearch(cells, true, false);
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setWorkspace(&kept);
        solver->setCells(cells);
        solver->collectClueEquations();
        solver->setRestartsInFullMode(step % 2 == 0);
        solver->searchSteps(false);
        if (step % 3 == 0) {
            solver->collectClueEquations();
            EXPECT_EQ(outcome(*solver, solver->searchSteps(true)), full);
        } else {
            EXPECT_EQ(freshSearch(cells, true, true, &kept), full);
        }
    });
    EXPECT_GT(restarts, 5);
}

// Rule 3 on the arrays of a simple-mode search's passes, one after the
// other as the search asks (each following the last), against a proof of
// each array on its own; true when the arrays met one that forces after
// others that did not.
bool proveArraysOneAfterTheOther(const SolverCells& cells, SolverWorkspace& following, SolverWorkspace& alone)
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cells);
    solver->collectClueEquations();
    bool last = false;
    // Passes past the search's end may copy equations without bound.
    int limit = 2 * solver->count();
    for (int pass = 0; pass < 10 && solver->count() > 0 && solver->count() <= limit; ++pass) {
        std::vector<engine::RefPtr<DapploEquation>> array;
        for (int i = 0; i < solver->count(); ++i)
            array.emplace_back(solver->get(i));
        bool byItself = NoMoveProof::ruleThreeForcesNothing(cells, array.data(), array.size(), alone, false);
        EXPECT_EQ(NoMoveProof::ruleThreeForcesNothing(cells, array.data(), array.size(), following, pass > 0),
                  byItself)
            << "pass " << pass;
        if (last && !byItself)
            return true;
        last = byItself;
        if (!solver->splitEquations(false))
            break;
    }
    return false;
}

// A simple-mode search that shows its full-mode restart would find nothing
// ends there: on the walks, where it does so the restart finds nothing, and
// where it does not its outcome is the search's without the proof. The
// walks meet both stuck states it proves and restarts that find steps,
// where the rule-3 proof of the arrays the passes start on (which the search
// runs one after the other) is compared with a proof of each on its own.
// The searches share a workspace, as a board's do.
TEST(FullPhaseReuseTest, ARestartShownToFindNothingFindsNothing)
{
    std::mt19937 random(1227);
    SolverWorkspace following;
    SolverWorkspace alone;
    SolverWorkspace kept;
    int proved = 0;
    int restartsWithSteps = 0;
    int forcedAfterOthers = 0;
    walkNoiseBoards(random, 24, [&](const SolverCells& cells, const std::vector<int>&, int, DapploEqSolver& whole,
                                    bool found) {
        if (whole.restartedInFullMode())
            forcedAfterOthers += proveArraysOneAfterTheOther(cells, following, alone) ? 1 : 0;
        // Twice in one workspace, as a board asks again after an undo: the
        // second search proves what the first does.
        auto provingSearch = [&] {
            DapploEqSolver* proving = DapploEqSolver::createDapploEqSolver();
            proving->setWorkspace(&kept);
            proving->setProvesFullPhase(true);
            proving->setCells(cells);
            proving->collectClueEquations();
            return proving;
        };
        DapploEqSolver* proving = provingSearch();
        bool provingFound = proving->searchSteps(false);
        DapploEqSolver* again = provingSearch();
        again->searchSteps(false);
        EXPECT_EQ(again->fullPhaseProvedEmpty(), proving->fullPhaseProvedEmpty());
        if (whole.restartedInFullMode() && found)
            ++restartsWithSteps;
        if (proving->fullPhaseProvedEmpty()) {
            ++proved;
            EXPECT_TRUE(whole.restartedInFullMode());
            EXPECT_FALSE(found);
        } else {
            EXPECT_EQ(outcome(*proving, provingFound), outcome(whole, found));
        }
    });
    EXPECT_GT(proved, 5);
    EXPECT_GT(restartsWithSteps, 2);
    EXPECT_GT(forcedAfterOthers, 0);
}

} // namespace
