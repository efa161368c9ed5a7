// The scan that tells the first search of a hint request from the board's
// numbers, against the search itself: on random boards of every width from 1
// to 40 (whole groups of sixteen columns, and the columns left over), with
// and without clues, decided cells and wrong cells, the scan's outcome and
// its step clues are what collectEquations and the first search give.

#include "engine/base/AutoreleasePool.h"
#include "family/solver/ClueStepScan.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolverCells.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Outcome = ClueStepScan::Outcome;

const char* nameOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NoEquation:
        return "no equation";
    case Outcome::Contradiction:
        return "contradiction";
    case Outcome::Steps:
        return "steps";
    case Outcome::NoStep:
        return "no step";
    }
    return "?";
}

// The first search's answer in the scan's terms: the clue equations as
// collectEquations builds them, then the checks and the first-order steps of
// searchSteps, before any pass.
Outcome searchOutcome(DapploEqSolver& solver, std::vector<int>& stepClues)
{
    stepClues.clear();
    solver.collectEquations();
    if (solver.count() == 0)
        return Outcome::NoEquation;
    if (solver.isInInvalidState())
        return Outcome::Contradiction;
    std::vector<SolveStepRecord> steps;
    if (!SolveStep(&solver).collectFirstOrderStepRecords(solver.getCells(), steps))
        return Outcome::NoStep;
    for (const SolveStepRecord& step : steps) {
        EXPECT_EQ(step.category, 1);
        EXPECT_EQ(step.rank, step.cellCount() + 100);
        EXPECT_EQ(step.solved, step.equation);
        stepClues.push_back(step.equation->clueIndex);
    }
    return Outcome::Steps;
}

// Clues of a random picture (a share of them kept), some cells decided as
// the picture has them and some decided wrongly.
SolverCells randomBoard(int width, int height, int cluePercent, int decidedPercent, int wrongPercent,
                        std::mt19937& random)
{
    std::vector<int> picture;
    for (int i = 0; i < width * height; ++i)
        picture.push_back(static_cast<int>(random() % 2));
    std::vector<int> clues;
    std::vector<int> current;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int count = solver_test::blockCount(picture, width, height, r, c);
            clues.push_back(static_cast<int>(random() % 100) < cluePercent ? count : -1);
            int cell = picture[static_cast<std::size_t>(r * width + c)];
            int value = -1;
            if (static_cast<int>(random() % 100) < decidedPercent)
                value = static_cast<int>(random() % 100) < wrongPercent ? 1 - cell : cell;
            current.push_back(value);
        }
    return SolverCells::fromGrids(width, height, clues, current);
}

} // namespace

TEST(ClueStepScanTest, TellsTheFirstSearchOnBoardsOfEveryWidth)
{
    std::mt19937 random(5);
    std::map<std::string, int> seen;
    for (int width = 1; width <= 40; ++width) {
        for (int round = 0; round < 12; ++round) {
            engine::AutoreleasePool pool;
            int height = 1 + static_cast<int>(random() % 9);
            int cluePercent = round % 4 == 0 ? 0 : 30 + 20 * (round % 4);
            int decidedPercent = (round / 4) * 45;
            int wrongPercent = round % 3 == 2 ? 30 : 0;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " round " + std::to_string(round));
            SolverCells cells = randomBoard(width, height, cluePercent, decidedPercent, wrongPercent, random);
            std::vector<int> scanned;
            Outcome outcome = ClueStepScan::scan(cells, scanned);
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(cells);
            std::vector<int> searched;
            Outcome expected = searchOutcome(*solver, searched);
            EXPECT_STREQ(nameOf(outcome), nameOf(expected));
            if (outcome == Outcome::Steps)
                EXPECT_EQ(scanned, searched);
            else
                EXPECT_TRUE(scanned.empty());
            ++seen[nameOf(expected)];
        }
    }
    // Every outcome came up, many times.
    for (const char* name : {"no equation", "contradiction", "steps", "no step"})
        EXPECT_GE(seen[name], 10) << name;
}

TEST(ClueStepScanTest, BoardWithoutCellsHasNoEquation)
{
    std::vector<int> steps = {7};
    EXPECT_EQ(ClueStepScan::scan(SolverCells{}, steps), Outcome::NoEquation);
    EXPECT_TRUE(steps.empty());
}

TEST(ClueStepScanTest, AContradictionAnywhereWinsOverSteps)
{
    // A 0 at the left decides its block; the 9 at the far right cannot be
    // met by its six cells.
    std::vector<int> clues(3 * 20, -1);
    clues[0] = 0;
    clues[2 * 20 - 1] = 9;
    SolverCells cells = SolverCells::fromGrids(20, 3, clues, std::vector<int>(3 * 20, -1));
    std::vector<int> steps;
    EXPECT_EQ(ClueStepScan::scan(cells, steps), Outcome::Contradiction);
    EXPECT_TRUE(steps.empty());
}
