// The hint of a board whose clue equations decide nothing, worked out from
// the clues around the selected cell, against the whole search: on boards
// larger than the first square, at every state of a solve where the hint
// comes from the first pass, and with the selected cell anywhere.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStep.h"
#include "family/solver/SolverCells.h"
#include "family/solver/SolverWorkspace.h"
#include "family/solver/SplitReach.h"
#include "family/solver/ClueStepScan.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Regions: noise smoothed by a few majority rounds, so that the solve has
// states where only the split of two clues goes on.
std::vector<int> regions(std::mt19937& random, int width, int height)
{
    std::vector<int> picture;
    for (int k = 0; k < width * height; ++k)
        picture.push_back(static_cast<int>(random() % 2));
    for (int round = 0; round < 3; ++round) {
        std::vector<int> next = picture;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                int painted = solver_test::blockCount(picture, width, height, r, c);
                int cells = (std::min(r + 1, height - 1) - std::max(r - 1, 0) + 1) *
                            (std::min(c + 1, width - 1) - std::max(c - 1, 0) + 1);
                next[static_cast<std::size_t>(r * width + c)] = 2 * painted > cells ? 1 : (2 * painted < cells ? 0 : picture[static_cast<std::size_t>(r * width + c)]);
            }
        picture = next;
    }
    return picture;
}

// The clues of `picture` on about `percent` % of its cells, -1 elsewhere.
std::vector<int> someClues(std::mt19937& random, const std::vector<int>& picture, int width, int height, int percent)
{
    std::vector<int> clues(picture.size(), -1);
    for (int k = 0; k < width * height; ++k)
        if (static_cast<int>(random() % 100) < percent)
            clues[static_cast<std::size_t>(k)] = solver_test::blockCount(picture, width, height, k / width, k % width);
    return clues;
}

std::vector<std::string> rows(const std::vector<int>& values, int width, int height)
{
    std::vector<std::string> out;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += (c ? " " : "") + std::to_string(values[static_cast<std::size_t>(r * width + c)]);
        out.push_back(row);
    }
    return out;
}

// The whole search's nearest step when it ends on its first pass with steps
// of category 2, as (distance, paint, cells); empty otherwise.
std::vector<int> wholeSearchNearest(QVDapploModelBoard& board)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(&board);
    solver->collectEquations();
    if (!solver->searchSteps(false) || solver->getPassesRun() != 1 || solver->getStepRecords().front().category != 2)
        return {};
    int width = board.getColsCount();
    QVGenModelPosition* selected = board.getUserSelectedCell();
    const SolveStepRecord* best = nullptr;
    int bestDistance = 0;
    for (const SolveStepRecord& step : solver->getStepRecords()) {
        int anchor = step.solved->clueIndex >= 0         ? step.solved->clueIndex
                     : step.solved->originClueIndex >= 0 ? step.solved->originClueIndex
                                                         : step.cell(0);
        int distance = QVDapploModelBoard::cellsDistance(selected->getRow(), selected->getCol(), anchor / width,
                                                         anchor % width);
        if (!best || distance < bestDistance) {
            best = &step;
            bestDistance = distance;
        }
    }
    std::vector<int> answer{bestDistance, best->paint};
    for (int i = 0; i < best->cellCount(); ++i)
        answer.push_back(best->cell(i));
    return answer;
}

std::vector<int> boardAnswer(const NextMoveData& move)
{
    bool paints = move.getPaintsIndexes()->count() > 0;
    std::vector<int> answer{move.distance, paints ? 1 : 0};
    for (int cell : solver_test::intsOf(paints ? move.getPaintsIndexes() : move.getCrossesIndexes()))
        answer.push_back(cell);
    return answer;
}

// Plays the move as one history group and selects its anchor, as the board
// view does when a hint is committed.
void makeMove(QVDapploModelBoard& board, NextMoveData* move)
{
    engine::RefPtr<NextMoveData> kept = move;
    board.startHistoryGroup();
    for (int cell : solver_test::intsOf(kept->getPaintsIndexes()))
        board.setCellCurrent(cell, 1, false, nullptr);
    for (int cell : solver_test::intsOf(kept->getCrossesIndexes()))
        board.setCellCurrent(cell, 0, false, nullptr);
    board.endHistoryGroup();
    int anchor = kept->anchorCell();
    if (anchor >= 0)
        board.setUserSelectedCell(board.getCellPosition(anchor));
}

TEST(WindowedHintTest, FirstPassHintsAreTheWholeSearchs)
{
    std::mt19937 random(4242);
    int compared = 0;
    for (int round = 0; round < 4; ++round) {
        engine::AutoreleasePool pool;
        int width = 56 + round * 7;
        int height = 48 + round * 5;
        std::vector<int> picture = regions(random, width, height);
        std::vector<int> clues(picture.size(), -1);
        for (int k = 0; k < width * height; ++k)
            if (random() % 2)
                clues[static_cast<std::size_t>(k)] =
                    solver_test::blockCount(picture, width, height, k / width, k % width);
        engine::RefPtr<QVDapploModelBoard> board =
            dapplo_boards::makeBoard(rows(clues, width, height), rows(picture, width, height));
        for (int request = 0; request < width * height; ++request) {
            engine::AutoreleasePool inner;
            if (random() % 4 == 0) {
                int cell = static_cast<int>(random() % static_cast<unsigned>(width * height));
                board->setUserSelectedCell(board->getCellPosition(cell));
            }
            NextMoveData* move = board->findoutNextMoves();
            if (!move)
                break;
            // Hints of category 1 come from the clues alone.
            std::vector<int> expected = move->category == 1 ? std::vector<int>{} : wholeSearchNearest(*board);
            if (!expected.empty()) {
                SCOPED_TRACE("round " + std::to_string(round) + " request " + std::to_string(request));
                ASSERT_EQ(boardAnswer(*move), expected);
                EXPECT_EQ(move->category, 2);
                ++compared;
            }
            makeMove(*board, move);
        }
    }
    EXPECT_GT(compared, 50);
}

// Boards on which the nearest first-pass step can be far from the selected
// cell: a checkerboard of 4/5 clues (no step anywhere) with a few clues
// made 2, each of which splits with its neighbours. The squares then leave
// out the clues near the selected cell, or hold the whole board.
TEST(WindowedHintTest, FarFirstPassHintsAreTheWholeSearchs)
{
    std::mt19937 random(9001);
    int compared = 0;
    for (int round = 0; round < 16; ++round) {
        engine::AutoreleasePool pool;
        SCOPED_TRACE("round " + std::to_string(round));
        int width = 60 + round % 4 * 9;
        int height = 50 + round % 3 * 11;
        std::vector<int> picture;
        std::vector<int> clues(static_cast<std::size_t>(width * height), -1);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                picture.push_back((r + c) % 2);
                if (r > 0 && c > 0 && r + 1 < height && c + 1 < width)
                    clues[static_cast<std::size_t>(r * width + c)] = (r + c) % 2 ? 5 : 4;
            }
        for (int twos = 0; twos < 1 + round % 3; ++twos) {
            int r = 2 + static_cast<int>(random() % static_cast<unsigned>(height - 4));
            int c = 2 + static_cast<int>(random() % static_cast<unsigned>(width - 4));
            if ((r + c) % 2 == 1)
                ++c;
            clues[static_cast<std::size_t>(r * width + c)] = 2;
        }
        engine::RefPtr<QVDapploModelBoard> board =
            dapplo_boards::makeBoard(rows(clues, width, height), rows(picture, width, height));
        for (int probe = 0; probe < 4; ++probe) {
            engine::AutoreleasePool inner;
            int cell = static_cast<int>(random() % static_cast<unsigned>(width * height));
            board->setUserSelectedCell(board->getCellPosition(cell));
            NextMoveData* move = board->findoutNextMoves();
            std::vector<int> expected = wholeSearchNearest(*board);
            ASSERT_EQ(move ? boardAnswer(*move) : std::vector<int>{}, expected);
            compared += expected.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(compared, 40);
}

// Whether the first pass over the clue equations of `solver` finds a step.
bool firstPassFindsAStep(DapploEqSolver& solver, const SolverCells& cells)
{
    if (solver.count() == 0 || !solver.splitEquations(false))
        return false;
    std::vector<SolveStepRecord> steps;
    return SolveStep(&solver).collectFirstOrderStepRecords(cells, steps);
}

// Whether the first pass over the clues of rows top..bottom and columns
// left..right finds a step.
bool squareFindsAStep(const SolverCells& cells, int top, int left, int bottom, int right)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cells);
    solver->collectClueEquationsIn(top, left, bottom, right);
    return firstPassFindsAStep(*solver, cells);
}

// The squares the windowed pass leaves out: on the states of solves where
// no clue decides its cells, no square short of the nearest pair ring finds
// a step, nor the whole board when there is no such pair; and the ring is
// often the first square that does.
TEST(WindowedHintTest, NoSquareShortOfTheNearestPairRingFindsAStep)
{
    std::mt19937 random(77);
    SolverWorkspace workspace;
    int states = 0;
    int tight = 0;
    int none = 0;
    for (int round = 0; round < 6; ++round) {
        engine::AutoreleasePool pool;
        int width = 24 + round * 5;
        int height = 20 + round * 3;
        std::vector<int> picture = regions(random, width, height);
        std::vector<int> clues = someClues(random, picture, width, height, 40 + round * 8);
        engine::RefPtr<QVDapploModelBoard> board =
            dapplo_boards::makeBoard(rows(clues, width, height), rows(picture, width, height));
        for (int request = 0; request < width * height; ++request) {
            engine::AutoreleasePool inner;
            NextMoveData* move = board->findoutNextMoves();
            SolverCells cells;
            cells.readBoard(*board);
            std::vector<int> stepClues;
            if (ClueStepScan::scan(cells, stepClues) == ClueStepScan::Outcome::NoStep) {
                for (int probe = 0; probe < 3; ++probe) {
                    int row = static_cast<int>(random() % static_cast<unsigned>(height));
                    int column = static_cast<int>(random() % static_cast<unsigned>(width));
                    SCOPED_TRACE("round " + std::to_string(round) + " request " + std::to_string(request) +
                                 " cell " + std::to_string(row) + "," + std::to_string(column));
                    int ring = SplitReach::nearestPairRing(cells, row, column, workspace);
                    ++states;
                    if (ring < 0) {
                        ++none;
                        EXPECT_FALSE(squareFindsAStep(cells, 0, 0, height - 1, width - 1));
                        continue;
                    }
                    if (ring > 0) {
                        EXPECT_FALSE(squareFindsAStep(cells, row - ring + 1, column - ring + 1, row + ring - 1,
                                                      column + ring - 1));
                    }
                    tight += squareFindsAStep(cells, row - ring, column - ring, row + ring, column + ring) ? 1 : 0;
                }
            }
            if (!move)
                break;
            makeMove(*board, move);
        }
    }
    EXPECT_GT(states, 100);
    EXPECT_GT(tight, states / 2);
    EXPECT_GT(none, 0);
}

// SplitReach keeps what it found between searches (in the workspace): after
// writes anywhere (cells decided, and decided again or undone), and on
// another board of the same size or of another size, its ring is the one a
// fresh workspace finds.
TEST(WindowedHintTest, AKeptWorkspaceGivesTheRingOfAFreshOne)
{
    std::mt19937 random(1812);
    SolverWorkspace kept;
    int found = 0;
    for (int round = 0; round < 8; ++round) {
        int width = 20 + round % 3 * 9;
        int height = 18 + round % 2 * 11;
        std::vector<int> picture = regions(random, width, height);
        std::vector<int> clues = someClues(random, picture, width, height, 60);
        std::vector<int> values(picture.size(), -1);
        for (int step = 0; step < 40; ++step) {
            // A few cells near one place, as a move writes them, and a few
            // anywhere.
            int centre = static_cast<int>(random() % static_cast<unsigned>(width * height));
            for (int k = 0; k < 6; ++k) {
                int row = std::clamp(centre / width + static_cast<int>(random() % 5) - 2, 0, height - 1);
                int column = std::clamp(centre % width + static_cast<int>(random() % 5) - 2, 0, width - 1);
                int cell = row * width + column;
                values[static_cast<std::size_t>(cell)] =
                    random() % 4 == 0 ? -1 : picture[static_cast<std::size_t>(cell)];
            }
            values[random() % values.size()] = static_cast<int>(random() % 3) - 1;
            SolverCells cells = SolverCells::fromGrids(width, height, clues, values);
            for (int probe = 0; probe < 3; ++probe) {
                int row = static_cast<int>(random() % static_cast<unsigned>(height));
                int column = static_cast<int>(random() % static_cast<unsigned>(width));
                SolverWorkspace fresh;
                int ring = SplitReach::nearestPairRing(cells, row, column, fresh);
                ASSERT_EQ(SplitReach::nearestPairRing(cells, row, column, kept), ring)
                    << "round " << round << " step " << step << " cell " << row << "," << column;
                found += ring >= 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(found, 100);
}

// Whether the first pass over the clue equations of `a` and `b` alone finds a
// step: the pair's split gives one (no other equation can refuse it).
bool pairFindsAStep(const SolverCells& cells, int a, int b)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setCells(cells);
    solver->addClueEquationsOf({a, b});
    return solver->count() == 2 && firstPassFindsAStep(*solver, cells);
}

// The windowed pass keeps the clues near the clues of pairs whose split
// gives a step (SplitReach::keepCluesNearPairs, from the tables a kept
// workspace follows from state to state): they are those within the margin
// of a clue, between the two rings, that a pass over it and a partner
// within two cells alone finds a step with.
TEST(WindowedHintTest, TheCluesNearPairsAreThoseNearCluesWhosePairGivesAStep)
{
    std::mt19937 random(2612);
    SolverWorkspace kept;
    int keptCount = 0;
    int leftCount = 0;
    for (int round = 0; round < 3; ++round) {
        int width = 18 + round * 5;
        int height = 16 + round * 3;
        std::vector<int> picture = regions(random, width, height);
        std::vector<int> clues = someClues(random, picture, width, height, 55);
        std::vector<int> values(picture.size(), -1);
        for (int state = 0; state < 4; ++state) {
            for (int k = 0; k < width * height / 5; ++k) {
                std::size_t cell = random() % values.size();
                values[cell] = random() % 5 == 0 ? -1 : picture[cell];
            }
            SolverCells cells = SolverCells::fromGrids(width, height, clues, values);
            std::vector<char> inPair(picture.size(), 0);
            for (int a = 0; a < width * height; ++a)
                for (int b = a + 1; b < width * height; ++b)
                    if (std::abs(a / width - b / width) <= 2 && std::abs(a % width - b % width) <= 2 &&
                        cells.hint(a) >= 0 && cells.hint(b) >= 0 && pairFindsAStep(cells, a, b))
                        inPair[static_cast<std::size_t>(a)] = inPair[static_cast<std::size_t>(b)] = 1;
            for (int probe = 0; probe < 4; ++probe) {
                int row = static_cast<int>(random() % static_cast<unsigned>(height));
                int column = static_cast<int>(random() % static_cast<unsigned>(width));
                int inner = static_cast<int>(random() % 6);
                int outer = inner + static_cast<int>(random() % 8);
                int margin = static_cast<int>(random() % 5);
                std::vector<int> all;
                for (int k = 0; k < width * height; ++k)
                    if (cells.hint(k) >= 0)
                        all.push_back(k);
                std::vector<int> expected;
                for (int q : all) {
                    bool near = false;
                    for (int p = 0; p < width * height && !near; ++p) {
                        int ring = std::max(std::abs(p / width - row), std::abs(p % width - column));
                        near = inPair[static_cast<std::size_t>(p)] && ring >= inner && ring <= outer &&
                               std::abs(p / width - q / width) <= margin && std::abs(p % width - q % width) <= margin;
                    }
                    if (near)
                        expected.push_back(q);
                }
                std::vector<int> got = all;
                SplitReach::keepCluesNearPairs(cells, row, column, inner, outer, margin, kept, got);
                ASSERT_EQ(got, expected) << "round " << round << " state " << state << " cell " << row << ","
                                         << column << " rings " << inner << ".." << outer << " margin " << margin;
                keptCount += static_cast<int>(got.size());
                leftCount += static_cast<int>(all.size() - got.size());
            }
        }
    }
    EXPECT_GT(keptCount, 100);
    EXPECT_GT(leftCount, 100);
}

} // namespace
