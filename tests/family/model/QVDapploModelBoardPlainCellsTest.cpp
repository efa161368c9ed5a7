// The plain copies of clues and current values that the Dapplo board keeps
// for the assistant: SolverCells reads the same numbers from them as from
// the getters, after any change of the board, and the board stops offering
// them once its cells are no longer numbered row by row.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/SolverCells.h"
#include "tests/family/model/DapploBoardMaking.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The board as the assistant reads it, cell by cell through the getters.
SolverCells readByGetters(const QVDapploModelBoard& board)
{
    int width = board.getColsCount();
    int height = board.getRowsCount();
    // Places without a cell keep the -1 set here, because the loop skips them when the board gives
    // a negative index.
    std::vector<int> hints(static_cast<std::size_t>(width * height), -1);
    std::vector<int> values(static_cast<std::size_t>(width * height), -1);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int index = board.getCellIndex(r, c);
            if (index < 0)
                continue;
            hints[static_cast<std::size_t>(r * width + c)] = board.getCellHint(index);
            values[static_cast<std::size_t>(r * width + c)] = board.getCellCurrent(index);
        }
    return SolverCells::fromGrids(width, height, hints, values);
}

// Reads the board in two ways, through readBoard, which may use the plain copies, and through the
// getters, and compares size, clues and values. It holds whether or not the board offers its
// copies.
void expectTheSameCells(QVDapploModelBoard& board)
{
    SolverCells read;
    read.readBoard(board);
    SolverCells expected = readByGetters(board);
    EXPECT_EQ(read.width, expected.width);
    EXPECT_EQ(read.height, expected.height);
    EXPECT_EQ(read.hints, expected.hints);
    EXPECT_EQ(read.values, expected.values);
}

// 18 columns: one group of sixteen and two left over.
QVDapploModelBoard* wideBoard()
{
    // The clues cover every number from 0 to 9 and, in the later columns, gaps of -1 between
    // numbers, so both the group of sixteen and the rest see mixed input.
    std::string clues = "0 1 2 3 4 5 6 7 8 9 -1 -1 2 -1 4 -1 6 -1";
    std::string blank = "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1";
    std::string solution = "1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0";
    std::string current = "1 0 -1 1 0 -1 1 0 -1 1 0 -1 1 0 -1 1 0 -1";
    return dapplo_boards::makeBoard({clues, blank, clues}, {solution, solution, solution},
                                    dapplo_boards::makeSave({current, blank, current}));
}

} // namespace

TEST(QVDapploModelBoardPlainCellsTest, ReadLikeTheGettersAfterEveryChange)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = wideBoard();
    const std::vector<std::int8_t>* hints = nullptr;
    const std::vector<std::int8_t>* values = nullptr;
    ASSERT_TRUE(board->getPlainCells(hints, values));
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps share one board and run in this order, so each starts from what the previous one
    // left. Cells 16 and 17 are the two columns past the group of sixteen in the first row; they
    // receive the text and the unknown value 2.
    const std::vector<Step> steps = {
        {"as opened", [] {}},
        {"paint", [&] { board->setCellCurrent(2, 1, true, nullptr); }},
        {"mark", [&] { board->setCellCurrent(40, 0, true, nullptr); }},
        {"clear a cell", [&] { board->setCellCurrent(0, -1, true, nullptr); }},
        {"a value the assistant does not know", [&] { board->setCellCurrent(17, 2, true, nullptr); }},
        {"no integer", [&] { board->setCellCurrentObject(16, engine::String::create("x"), true, nullptr); }},
        {"undo", [&] { board->undo(false); }},
        {"redo", [&] { board->redo(); }},
        {"complete a clue", [&] { board->completeHint(1, 0, true); }},
        {"solve", [&] { board->solve(); }},
        {"clear", [&] { board->clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // The copies are requested again after each step: even a value that is no integer must not
        // make the board withdraw them.
        EXPECT_TRUE(board->getPlainCells(hints, values));
        expectTheSameCells(*board);
    }
}

TEST(QVDapploModelBoardPlainCellsTest, WithdrawnOnceACellIsPlacedElsewhere)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = wideBoard();
    // From here on a cell's index is no longer row * 18 + column for the whole board, and the
    // plain copies rely on that order.
    board->setCellIndex(5, 0, 0);
    const std::vector<std::int8_t>* hints = nullptr;
    const std::vector<std::int8_t>* values = nullptr;
    EXPECT_FALSE(board->getPlainCells(hints, values));
    // Reading must still give the getters' numbers, now without the plain copies to take them
    // from.
    expectTheSameCells(*board);
}

TEST(QVDapploModelBoardPlainCellsTest, BoardWithoutCellsReadsAsNoCells)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    // With neither data nor save there are no rows or columns, so both ways of reading have to
    // cope with empty grids.
    board->init(nullptr, nullptr);
    expectTheSameCells(*board);
    SolverCells read;
    read.readBoard(*board);
    EXPECT_EQ(read.count(), 0);
}
