// What the board keeps for the assistant between requests (the clue-step
// facts and the last answer) against a board opened fresh from the same
// values: after every kind of change, and inside the notifications of the
// change, the hint is the same.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "family/model/ClueStepFacts.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/NoMoveProof.h"
#include "family/solver/SolverWorkspace.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "tests/family/model/DapploBoardMaking.h"
#include "tests/family/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both grids are rows of text with numbers separated by spaces, the form makeBoard takes. A clue
// of -1 is a cell without one.
struct Grids {
    std::vector<std::string> clues;
    std::vector<std::string> solution;
};

// Draws a random picture and counts the clues from it, so the clues never contradict the solution.
// They need not determine it, though, and a search on such a board may run out of steps.
Grids randomGrids(std::mt19937& random, int width, int height, int cluePercent)
{
    std::vector<int> solution;
    for (int i = 0; i < width * height; ++i)
        solution.push_back(static_cast<int>(random() % 2));
    Grids grids;
    for (int r = 0; r < height; ++r) {
        std::string clueRow;
        std::string solutionRow;
        for (int c = 0; c < width; ++c) {
            int clue = static_cast<int>(random() % 100) < cluePercent
                           ? solver_test::blockCount(solution, width, height, r, c)
                           : -1;
            clueRow += (c ? " " : "") + std::to_string(clue);
            solutionRow += (c ? " " : "") + std::to_string(solution[static_cast<std::size_t>(r * width + c)]);
        }
        grids.clues.push_back(clueRow);
        grids.solution.push_back(solutionRow);
    }
    return grids;
}

// The cast takes each entry as an Integer without checking, so only lists of cell indexes may be
// passed.
std::string cells(const engine::Array* list)
{
    std::string text;
    for (const auto& object : *list)
        text += std::to_string(static_cast<engine::Integer*>(object.get())->getValue()) + ",";
    return text;
}

// Turns a move into text that two boards can be compared by and that stays valid when the pool
// holding the move is gone. A missing move becomes a text of its own, so "no hint" is compared as
// well.
std::string describe(const NextMoveData* move)
{
    if (!move)
        return "none";
    return std::to_string(move->category) + "/" + std::to_string(move->rank) + " clue " +
           std::to_string(move->clueIndex) + " d " + std::to_string(move->distance) + " id " +
           std::to_string(move->fullId) + " p " + cells(move->getPaintsIndexes()) + " x " +
           cells(move->getCrossesIndexes());
}

// The hint of a board opened from `board`'s clues and present values, with
// the same selected cell: nothing kept from earlier requests.
std::string freshHint(const Grids& grids, QVDapploModelBoard& board)
{
    // The board and its move are used only within this call. The text is built before the pool
    // closes, and repeated calls do not pile up boards in the pool of the test.
    engine::AutoreleasePool pool;
    QVDapploModelBoard* fresh =
        dapplo_boards::makeBoard(grids.clues, grids.solution, dapplo_boards::makeSave(dapplo_boards::currentRows(&board)));
    // The selected cell takes part in the choice of the hint, which goes by distance from it.
    // Without the same selection the two boards could rightly differ.
    fresh->setUserSelectedCell(board.getUserSelectedCell());
    return describe(fresh->findoutNextMoves());
}

// Asks the board under test itself, so whatever it kept from earlier requests takes part in the
// answer.
std::string keptHint(QVDapploModelBoard& board)
{
    engine::AutoreleasePool pool;
    return describe(board.findoutNextMoves());
}

// Keeps one board through 150 random operations per round and, after each, compares its hint with
// that of a board opened on the same values.
TEST(KeptHintFactsTest, EveryKindOfChangeGivesTheHintOfAFreshBoard)
{
    std::mt19937 random(20261225);
    for (int round = 0; round < 12; ++round) {
        engine::AutoreleasePool pool;
        // Widths run through 5, 8, 11, 14 and heights through 4, 8, 12. As 4 and 3 share no
        // factor, the twelve rounds meet each pairing once.
        int width = 5 + round % 4 * 3;
        int height = 4 + round % 3 * 4;
        Grids grids = randomGrids(random, width, height, 55 + round % 3 * 10);
        engine::RefPtr<QVDapploModelBoard> board = dapplo_boards::makeBoard(grids.clues, grids.solution);
        int n = width * height;
        for (int step = 0; step < 150; ++step) {
            engine::AutoreleasePool inner;
            // The roll picks the operation by bands of 100: 35 for carrying out a hint, 20 for
            // writing a cell, down to 2 for solving and 3 for opening the board again. Operations
            // that replace the whole board are rare, so it can fill up in between.
            int roll = static_cast<int>(random() % 100);
            int cell = static_cast<int>(random() % static_cast<unsigned>(n));
            std::string what;
            if (roll < 35) {
                what = "commit";
                if (NextMoveData* move = board->findoutNextMoves()) {
                    // The lists of the move are still being read after the first write has changed
                    // the board, so the move must survive the board's dropping of its kept answer.
                    board->startHistoryGroup();
                    for (const auto& object : *move->getPaintsIndexes())
                        board->setCellCurrent(static_cast<engine::Integer*>(object.get())->getValue(), 1, true, nullptr);
                    for (const auto& object : *move->getCrossesIndexes())
                        board->setCellCurrent(static_cast<engine::Integer*>(object.get())->getValue(), 0, true, nullptr);
                    board->endHistoryGroup();
                }
            } else if (roll < 55) {
                what = "set " + std::to_string(cell);
                // The value is -1, 0 or 1 without regard to the solution, so cells are also
                // cleared again or set wrongly, and hints on contradictory boards are compared
                // too.
                board->setCellCurrent(cell, static_cast<int>(random() % 3) - 1, true, nullptr);
            } else if (roll < 65) {
                what = "select " + std::to_string(cell);
                // Changes no cell, but a kept answer may no longer be the nearest one.
                board->setUserSelectedCell(board->getCellPosition(cell));
            } else if (roll < 75) {
                what = "undo";
                board->undo(false);
            } else if (roll < 83) {
                what = "redo";
                board->redo();
            } else if (roll < 90) {
                what = "complete " + std::to_string(cell);
                board->completeHint(cell, static_cast<int>(random() % 3) - 1, true);
            } else if (roll < 95) {
                what = "clear";
                board->clear();
            } else if (roll < 97) {
                what = "solve";
                board->solve();
            } else {
                what = "reinit";
                // Opens the same object again with its present values. The hint must match a fresh
                // board although the object has a past.
                board->init(dapplo_boards::makeData(grids.clues, grids.solution),
                            dapplo_boards::makeSave(dapplo_boards::currentRows(board.get())));
            }
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) + " " + what);
            std::string expected = freshHint(grids, *board);
            // Asserted and not merely expected: after a first difference the test stops, so the
            // trace names the operation that caused it.
            ASSERT_EQ(keptHint(*board), expected);
            // Asked again, unchanged: the kept answer.
            ASSERT_EQ(keptHint(*board), expected);
        }
    }
}

// The clues with undecided cells as the facts keep them, against the clue
// equations the solver collects from the same cells, on the whole board and
// around a cell (with and without a hole), after writes, undo and clear; and
// the proof given them against the proof that finds them itself.
TEST(KeptHintFactsTest, TheOpenCluesAreThoseTheSolverCollects)
{
    std::mt19937 random(1225);
    // One workspace serves all rounds, although the boards grow from 6 by 5 to 71 by 40 cells.
    // Results must not depend on what an earlier, smaller board left in it.
    SolverWorkspace workspace;
    // Lists the clue cells in the order of the solver's array, so the comparisons below cover the
    // order as well as the set.
    auto clueCells = [](DapploEqSolver& solver) {
        std::vector<int> cells;
        for (int i = 0; i < solver.count(); ++i)
            cells.push_back(solver.get(i)->clueIndex);
        return cells;
    };
    for (int round = 0; round < 6; ++round) {
        engine::AutoreleasePool pool;
        int width = 6 + round * 13;
        int height = 5 + round * 7;
        Grids grids = randomGrids(random, width, height, 50 + round * 8);
        engine::RefPtr<QVDapploModelBoard> board = dapplo_boards::makeBoard(grids.clues, grids.solution);
        // Lives as long as the round, so each sync starts from the facts of the previous step and
        // not from nothing.
        ClueStepFacts facts;
        int n = width * height;
        for (int step = 0; step < 60; ++step) {
            engine::AutoreleasePool inner;
            int roll = static_cast<int>(random() % 100);
            if (roll < 80) {
                // The number of writes grows with the board: 2 on the smallest with 30 cells, 143
                // on the largest with 2840. The same cell may be hit more than once.
                for (int k = 0; k < 1 + n / 20; ++k)
                    board->setCellCurrent(static_cast<int>(random() % static_cast<unsigned>(n)),
                                          static_cast<int>(random() % 3) - 1, true, nullptr);
            } else if (roll < 95) {
                board->undo(false);
            } else {
                board->clear();
            }
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step));
            // Must come after the changes and before anything is read: the open clues and the
            // cells handed to the solver are both taken from the facts.
            ASSERT_TRUE(facts.sync(*board));
            DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
            solver->setCells(facts.cells());
            std::vector<int> open;
            facts.collectOpenClues(open);
            solver->collectClueEquations();
            ASSERT_EQ(open, clueCells(*solver));
            EXPECT_EQ(NoMoveProof::provesNoMove(facts.cells(), open, workspace),
                      NoMoveProof::provesNoMove(facts.cells(), workspace));
            for (int probe = 0; probe < 4; ++probe) {
                // The centre lies from two cells before the board to two cells past its last row
                // or column, so areas that are cut off by an edge or centred outside are covered.
                int row = static_cast<int>(random() % static_cast<unsigned>(height + 4)) - 2;
                int column = static_cast<int>(random() % static_cast<unsigned>(width + 4)) - 2;
                int outer = static_cast<int>(random() % static_cast<unsigned>(std::max(width, height)));
                // Even probes have no hole. In the others the inner bound can reach outer + 1, one
                // more than the outer bound, so an empty ring is possible and both sides must
                // agree on it.
                int inner = probe % 2 == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(outer + 2));
                std::vector<int> around;
                facts.collectOpenCluesAround(row, column, inner, outer, around);
                solver->collectClueEquationsAround(row, column, inner, outer);
                ASSERT_EQ(around, clueCells(*solver)) << row << "," << column << " " << inner << ".." << outer;
            }
        }
    }
}

// A request made while a change is announced (a host may ask from its
// observer) already sees the change.
TEST(KeptHintFactsTest, ARequestInsideTheAnnouncementOfAChangeSeesTheChange)
{
    engine::AutoreleasePool pool;
    std::mt19937 random(7);
    Grids grids = randomGrids(random, 9, 9, 70);
    engine::RefPtr<QVDapploModelBoard> board = dapplo_boards::makeBoard(grids.clues, grids.solution);
    // Asked once before any change, so that there is an earlier answer that could wrongly be given
    // again.
    keptHint(*board);
    std::vector<std::string> seen;
    std::vector<std::string> expected;
    // Both hints are taken inside the notification, while the board is still in the middle of the
    // call that changed it. Comparing them only afterwards would miss a hint that is stale just
    // for that moment.
    auto observe = [&](engine::Ref*) {
        seen.push_back(keptHint(*board));
        expected.push_back(freshHint(grids, *board));
    };
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    int target = 0;
    // The address of target serves only as the observer's identity, by which all three
    // registrations are removed together.
    for (const char* name : {NOTIFY_CELL_CHANGED, NOTIFY_CLEARED, NOTIFY_SOLVED})
        center.addObserver(&target, name, observe);
    for (int cell = 0; cell < 81; cell += 4)
        board->setCellCurrent(cell, board->getCellSolution(cell), true, nullptr);
    board->undo(false);
    board->solve();
    board->clear();
    // Writes the opposite of the solution, so one of the announced changes is a wrong cell.
    board->setCellCurrent(40, 1 - board->getCellSolution(40), true, nullptr);
    // The notification center is shared and outlives the test, while the observer refers to local
    // variables. It has to be removed before they go out of scope.
    center.removeAllObservers(&target);
    // Without this, two empty lists would compare equal if no notification arrived.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen, expected);
}

// The nearest step searched outward: one far away on a large board, and two
// at the same truncated distance, of which the lower index wins.
TEST(KeptHintFactsTest, TheOutwardSearchFindsFarStepsAndKeepsTheTieRule)
{
    engine::AutoreleasePool pool;
    int size = 120;
    // Clues 4 everywhere, every cell undecided: no clue decides its block.
    std::vector<std::string> clues = dapplo_boards::uniformRows(size, size, "-1");
    std::vector<std::string> solution = dapplo_boards::uniformRows(size, size, "0");
    // Replaces one number in a row of text. The row is split and joined again because "-1" and "0"
    // differ in length, so a column has no fixed place in the text.
    auto setClue = [&clues, size](int row, int column, int clue) {
        std::vector<std::string> tokens;
        std::istringstream in(clues[static_cast<std::size_t>(row)]);
        std::string token;
        while (in >> token)
            tokens.push_back(token);
        tokens[static_cast<std::size_t>(column)] = std::to_string(clue);
        std::string joined;
        for (int c = 0; c < size; ++c)
            joined += (c ? " " : "") + tokens[static_cast<std::size_t>(c)];
        clues[static_cast<std::size_t>(row)] = joined;
    };
    // Two zero clues at distance 50 of (60, 60) (50^2 = 30^2 + 40^2 = 50^2 + 0^2),
    // one of them after the other in index order, and one far corner.
    setClue(110, 60, 0);
    // This clue has index 90 * 120 + 100 = 10900, below the 13260 of the one at (110, 60),
    // although it is set later.
    setClue(90, 100, 0);
    setClue(119, 0, 0);
    QVDapploModelBoard* board = dapplo_boards::makeBoard(clues, solution);
    board->setUserSelectedCell(QVGenModelPosition::create(60, 60));
    NextMoveData* move = board->findoutNextMoves();
    ASSERT_NE(move, nullptr);
    // Both clues are 50 away from the selected cell, so the lower index decides. The corner clue
    // is about 84 away and does not compete.
    EXPECT_EQ(move->clueIndex, 90 * size + 100);
    EXPECT_EQ(move->distance, 50);
    // Only the selection moves. The corner clue is now two columns away and wins although its
    // index, 14280, is the highest of the three; the answer kept for (60, 60) must not come back.
    board->setUserSelectedCell(QVGenModelPosition::create(119, 2));
    move = board->findoutNextMoves();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->clueIndex, 119 * size);
}

} // namespace
