// The assistant against brute force: on small random boards without errors,
// every step it finds, and every move it hints and commits, agrees with
// every solution of the clues.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "tests/family/model/DapploBoardMaking.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Both vectors are row by row, cell r * width + c. A clue is -1 where none is given; the solution
// holds 0 or 1.
struct Puzzle {
    int width;
    int height;
    std::vector<int> clues;
    std::vector<int> solution;
};

// Clues are counted from a drawn picture, so at least that picture solves them; others may as
// well. The whole picture is drawn first because a block reaches into the row below.
Puzzle randomPuzzle(std::mt19937& random, int width, int height, double clueRatio)
{
    Puzzle p{width, height, {}, {}};
    std::bernoulli_distribution painted(0.5);
    std::bernoulli_distribution hasClue(clueRatio);
    for (int i = 0; i < width * height; ++i)
        p.solution.push_back(painted(random) ? 1 : 0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int count = solver_test::blockCount(p.solution, width, height, r, c);
            p.clues.push_back(hasClue(random) ? count : -1);
        }
    return p;
}

std::vector<std::string> rowsOf(const std::vector<int>& cells, int width, int height)
{
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += (c ? " " : "") + std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        rows.push_back(row);
    }
    return rows;
}

// For every cell, whether some solution of the clues that keeps the decided
// cells paints it (bit 1) or leaves it unpainted (bit 0).
std::vector<int> possibleValues(const Puzzle& p, const std::vector<int>& current)
{
    // Tries both values for each undecided cell in turn and gives up a branch as soon as a clue
    // can't be met. A cell's result is 1 if it must be unpainted, 2 if it must be painted, 3 if
    // both occur, and 0 for all cells if there is no solution.
    int n = p.width * p.height;
    std::vector<int> assignment(current);
    std::vector<int> seen(static_cast<std::size_t>(n), 0);
    auto clueOk = [&](int clue, int upTo) {
        int r = clue / p.width;
        int c = clue % p.width;
        int painted = 0;
        int open = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                int rr = r + dr;
                int cc = c + dc;
                if (rr < 0 || rr >= p.height || cc < 0 || cc >= p.width)
                    continue;
                int k = rr * p.width + cc;
                // Undecided cells beyond upTo haven't been tried yet and count as open; decided
                // ones count with their value wherever they lie.
                if (k > upTo && current[static_cast<std::size_t>(k)] < 0)
                    ++open;
                else if (assignment[static_cast<std::size_t>(k)] == 1)
                    ++painted;
            }
        int clueValue = p.clues[static_cast<std::size_t>(clue)];
        // A clue of 3 with one painted and one open cell fails, since 1 + 1 is below 3. With
        // nothing open the two conditions together demand the exact count.
        return painted <= clueValue && painted + open >= clueValue;
    };
    auto consistent = [&](int upTo) {
        for (int k = 0; k < n; ++k)
            if (p.clues[static_cast<std::size_t>(k)] >= 0 && !clueOk(k, upTo))
                return false;
        return true;
    };
    // Kept in ascending order: clueOk takes every undecided cell up to upTo as already assigned,
    // which holds only if the search goes in that order.
    std::vector<int> open;
    for (int k = 0; k < n; ++k)
        if (current[static_cast<std::size_t>(k)] < 0)
            open.push_back(k);
    // A std::function because the lambda has to call itself by name.
    std::function<void(std::size_t)> search = [&](std::size_t depth) {
        if (depth == open.size()) {
            for (int k = 0; k < n; ++k)
                seen[static_cast<std::size_t>(k)] |= 1 << assignment[static_cast<std::size_t>(k)];
            return;
        }
        int cell = open[depth];
        for (int value = 0; value <= 1; ++value) {
            assignment[static_cast<std::size_t>(cell)] = value;
            if (consistent(cell))
                search(depth + 1);
        }
        assignment[static_cast<std::size_t>(cell)] = -1;
    };
    // Here every undecided cell is still open. When none is left, this is the only check of the
    // clues before the cells are recorded.
    if (consistent(-1))
        search(0);
    return seen;
}

void expectStepsAgree(engine::Array* steps, const std::vector<int>& possible)
{
    // A null array means no steps and passes.
    if (!steps)
        return;
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        for (int i = 0; i < step->getCellPositions()->count(); ++i) {
            int cell = step->getCellPositions()->at<engine::Integer>(i)->getValue();
            int value = step->getCellValues()->at<engine::Integer>(i)->getValue();
            // Equality, not a bit test: value 1 needs exactly 2. A 3 would mean that some solution
            // has the other value, so the step would be a guess.
            EXPECT_EQ(possible[static_cast<std::size_t>(cell)], 1 << value) << "cell " << cell;
        }
    }
}

} // namespace

TEST(AssistantOracleTest, EveryStepAndHintAgreesWithEverySolution)
{
    // A fixed seed repeats the boards from run to run, though bernoulli_distribution may draw
    // differently in another standard library.
    std::mt19937 random(20240305);
    for (int round = 0; round < 60; ++round) {
        engine::AutoreleasePool pool;
        // Width changes every round and height every third, so nine rounds go through all sizes
        // from 3 by 3 to 5 by 5. Round 7 is 4 wide and 5 high.
        int width = 3 + round % 3;
        int height = 3 + (round / 3) % 3;
        Puzzle p = randomPuzzle(random, width, height, round % 2 ? 0.7 : 0.5);
        SCOPED_TRACE("round " + std::to_string(round));
        QVDapploModelBoard* board = dapplo_boards::makeBoard(rowsOf(p.clues, width, height),
                                                             rowsOf(p.solution, width, height));
        int moves = 0;
        // Moves that each decide a cell can't outnumber the cells, so this bound also ends the
        // loop if a move leaves the board as it was.
        while (moves < width * height) {
            std::vector<int> current;
            for (int k = 0; k < width * height; ++k)
                current.push_back(board->getCellCurrent(k));
            // Worked out anew for each move, from the cells as they stand before it.
            std::vector<int> possible = possibleValues(p, current);

            for (bool full : {false, true}) {
                // A new solver for each setting of the flag, so the second search can't build on
                // the first. The board is set before the equations are collected from it.
                DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
                solver->setBoard(board);
                solver->collectEquations();
                expectStepsAgree(solver->possibleSteps(full), possible);
            }

            // A negative category means there is no move to hint, so the data is read only after
            // this check.
            if (board->getNextMoveHintCategory() < 0)
                break;
            // Held by a RefPtr because the writes below change the board that gave out the move
            // while its lists are still being read.
            engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();
            ASSERT_GT(move->getCellsIndexesInvolved()->count(), 0);
            // The step the move was chosen from: its cells and values,
            // not only the paints and crosses made of them.
            ASSERT_NE(move->getStepData(), nullptr);
            // Wrapped in an array so that the check for lists of steps serves for one step too.
            engine::Array* chosen = engine::Array::create();
            chosen->addObject(move->getStepData());
            expectStepsAgree(chosen, possible);
            board->startHistoryGroup();
            for (const auto& cell : *move->getPaintsIndexes()) {
                int k = static_cast<engine::Integer*>(cell.get())->getValue();
                // The masks date from before this move, yet stay valid while it is written:
                // setting a cell to its only possible value rules out no solution.
                EXPECT_EQ(possible[static_cast<std::size_t>(k)], 2) << "paint " << k;
                board->setCellCurrent(k, 1, true, nullptr);
            }
            for (const auto& cell : *move->getCrossesIndexes()) {
                int k = static_cast<engine::Integer*>(cell.get())->getValue();
                EXPECT_EQ(possible[static_cast<std::size_t>(k)], 1) << "cross " << k;
                board->setCellCurrent(k, 0, true, nullptr);
            }
            board->endHistoryGroup();
            ++moves;
        }
        // The drawn picture is one of the solutions searched, so cells set only to forced values
        // must match it, even when the clues have several solutions.
        EXPECT_EQ(board->getErrorsInPuzzle(), 0);
    }
}
