/*
 * Opens small boards from rows of text, changes them through their public calls, and compares the
 * cells, counts, notifications and undo results with expected values. In those rows -1 is an
 * undecided cell or a place without a clue, 0 an unpainted cell and 1 a painted one, and cells are
 * numbered row by row, so cell 5 of a 3 by 3 board is row 1, column 2. Where a test records
 * notifications, the place at which it creates the recorder matters: before the board it also
 * hears the board's opening, after it only what follows. The board's rows are read back as text,
 * so a whole board is compared at once.
 */
#include "family/model/QVDapploModelBoard.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "tests/family/model/DapploBoardMaking.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using dapplo_boards::currentRows;
using dapplo_boards::makeBoard;
using dapplo_boards::makeSave;
using dapplo_boards::uniformRows;
using engine::Integer;
using Rows = std::vector<std::string>;

namespace {

// Unboxes an array of Integer objects so it can be compared with a plain vector. The cast is
// unchecked, so the array must not be null and must hold nothing but Integer.
std::vector<int> intsOf(engine::Array* array)
{
    std::vector<int> values;
    for (const auto& entry : *array)
        values.push_back(static_cast<Integer*>(entry.get())->getValue());
    return values;
}

// Names of the model notifications posted while alive, short form.
class Names {
public:
    // Registers with the shared center under this object's address, one callback for each of the
    // four names. The destructor removes them by the same address.
    Names()
    {
        for (const char* name : {NOTIFY_CELL_CHANGED, NOTIFY_SELECTED_CHANGED, NOTIFY_GROUP_START, NOTIFY_GROUP_END})
            engine::NotificationCenter::shared().addObserver(this, name, [this](engine::Ref* payload) {
                auto* update = static_cast<QVGenModelUpdateNotification*>(payload);
                // Cuts the prefix off by its length without comparing it, so a name shorter than
                // "modelboard_" would make substr throw.
                std::string name = update->getName()->str().substr(std::string("modelboard_").size());
                // The index is added only from 0 up: a change of cell 5 is listed as "cellChanged
                // 5", a group start as plain "groupStart".
                list.push_back(name + (update->getCellIndex() >= 0 ? " " + std::to_string(update->getCellIndex()) : ""));
            });
    }
    // The callbacks hold this object's address and the center outlives it, so leaving them
    // registered would let a later test write into a dead list.
    ~Names() { engine::NotificationCenter::shared().removeAllObservers(this); }
    std::vector<std::string> list;
};

// 3 by 3 with a 3 in the corner and a 0 at the bottom right.
const Rows kClues = {"3 -1 -1", "-1 -1 -1", "-1 -1 0"};
// Agrees with both clues: cells 0, 1 and 3 are the three painted ones around the 3, and cells 4,
// 5, 7 and 8 around the 0 are unpainted.
const Rows kSolution = {"1 1 0", "1 0 0", "0 0 0"};

class QVDapploModelBoardTest : public testing::Test {
protected:
    // Made anew for each test and destroyed after its body. The tests hold boards, saves and
    // arrays as raw pointers and release none of them, so those pointers are for use inside the
    // test only.
    engine::AutoreleasePool pool;
};

TEST_F(QVDapploModelBoardTest, InitFillsTheCellsAndSelectsTheFirstCell)
{
    // Created before the board, to show that filling cells from a save posts no cell change, only
    // the selection of cell 0.
    Names names;
    QVDapploModelBoard* board = makeBoard(kClues, kSolution, makeSave({"1 0 -1", "-1 1 -1", "-1 -1 -1"}));
    EXPECT_EQ(names.list, (std::vector<std::string>{"selectedChanged 0"}));
    EXPECT_EQ(board->getCellsCount(), 9);
    EXPECT_EQ(board->getCellHint(0), 3);
    EXPECT_EQ(board->getCellHint(8), 0);
    EXPECT_EQ(board->getCellHint(1), -1);
    // An index outside the board gives the same -1 as a cell without a clue, so callers can't tell
    // the two apart by the result.
    EXPECT_EQ(board->getCellHint(9), -1);
    EXPECT_EQ(board->getCellHint(-1), -1);
    EXPECT_EQ(board->getCellSolution(3), 1);
    EXPECT_EQ(currentRows(board), (Rows{"1 0 -1", "-1 1 -1", "-1 -1 -1"}));
    // An unpainted 0 counts as filled too: cells 0, 1 and 4 are decided. Against the solution cell
    // 0 is right, while cells 1 and 4 are wrong, hence one solved cell and two errors below.
    EXPECT_EQ(board->getFilledCellsCount(), 3);
    EXPECT_EQ(board->getSolvedCellsCount(), 1);
    EXPECT_EQ(board->getErrorsInPuzzle(), 2);
    EXPECT_TRUE(board->getUserSelectedCell()->isEqualToPosition(0, 0));
    EXPECT_EQ(board->getSelectedCellIndex(), 0);
    EXPECT_FALSE(board->hasUndo());
}

TEST_F(QVDapploModelBoardTest, SolvedSaveOpensAsTheSolutionWhateverItHolds)
{
    // The second argument marks the save as solved. Its only row is undecided, so the cells shown
    // can't have come from it.
    QVDapploModelBoard* board = makeBoard(kClues, kSolution, makeSave({"-1 -1 -1"}, true));
    EXPECT_TRUE(board->getIsSolved());
    EXPECT_EQ(currentRows(board), kSolution);
}

TEST_F(QVDapploModelBoardTest, UnusableSavedCellsOpenUndecidedAndTheRestIsKept)
{
    // Missing rows and surplus cells are accepted silently, while a row that is too short or a
    // value outside -1 to 1 is logged. In the mixed case 2 and -7 open as -1, the x opens as 0,
    // and their neighbours keep their saved values.
    struct Row {
        const char* name;
        Rows saved;
        Rows opened;
        bool warned;
    } rows[] = {
        {"no save rows", {}, uniformRows(3, 3, "-1"), false},
        {"fewer rows", {"1 1 0"}, {"1 1 0", "-1 -1 -1", "-1 -1 -1"}, false},
        {"short row", {"1 1", "0 0 0"}, {"1 1 -1", "0 0 0", "-1 -1 -1"}, true},
        {"values out of range", {"2 1 -7", "x 0 1"}, {"-1 1 -1", "0 0 1", "-1 -1 -1"}, true},
        {"longer row", {"1 1 0 1 1"}, {"1 1 0", "-1 -1 -1", "-1 -1 -1"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop, so a warning from one case isn't counted for the next.
        testing_support::LogCapture log;
        QVDapploModelBoard* board = makeBoard(kClues, kSolution, makeSave(row.saved));
        EXPECT_EQ(currentRows(board), row.opened);
        bool warned = false;
        for (const auto& line : log.lines())
            warned = warned || line.message.find("QVDapploModelBoard::initCells") != std::string::npos;
        EXPECT_EQ(warned, row.warned);
        // Recounts with undecided cells on the board; nothing is expected of the result, only that
        // the call gets through.
        board->calculateSolvedCellsCount();
    }
}

// The format allows a million cells: a board's cells and clues are shared
// value objects, its layout plain numbers. What an open board keeps grows
// with its rows (the grids' row records), not with its cells.
TEST_F(QVDapploModelBoardTest, AnOpenBoardKeepsNoObjectPerCell)
{
    constexpr int side = 64;
    Rows clues = uniformRows(side, side, "3");
    // Row 5 alone has no clues, so the lookups below can tell a clue that was kept in its place
    // from one value given for all cells.
    clues[5] = uniformRows(1, side, "-1")[0];
    std::size_t before = engine::Ref::liveObjectCount();
    engine::RefPtr<QVDapploModelBoard> board;
    {
        // Drained before the count is taken, so temporaries of the opening don't count. The RefPtr
        // outside keeps the board itself alive.
        engine::AutoreleasePool inner;
        board = makeBoard(clues, uniformRows(side, side, "1"), makeSave(uniformRows(side, side, "0")));
    }
    std::size_t kept = engine::Ref::liveObjectCount() - before;
    // 64 by 64 is 4096 cells and the limit is 512 objects, so even one object for every eight
    // cells would fail.
    EXPECT_LT(kept, static_cast<std::size_t>(side * side / 8));
    EXPECT_EQ(board->getCellHint(board->getCellIndex(5, 3)), -1);
    EXPECT_EQ(board->getCellHint(board->getCellIndex(63, 63)), 3);
    EXPECT_EQ(board->getCellCurrent(board->getCellIndex(63, 63)), 0);
    EXPECT_EQ(board->getCellPosition(side * side - 1)->getRow(), side - 1);
}

TEST_F(QVDapploModelBoardTest, BoardWithoutDataHasNoCells)
{
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    // Opening without a format and a save still succeeds and leaves an empty board.
    EXPECT_TRUE(board->init(nullptr, nullptr));
    EXPECT_EQ(board->getCellsCount(), 0);
    EXPECT_EQ(board->getRowsCount(), 0);
    EXPECT_EQ(board->getColsCount(), 0);
    EXPECT_FALSE(board->checkAutoCompleteHints());
    // With no cell to select the index is INT_MIN, not the -1 used for missing clues.
    EXPECT_EQ(board->getSelectedCellIndex(), INT_MIN);
}

TEST_F(QVDapploModelBoardTest, UpdateWritesOneRowOfCurrentValuesPerBoardRow)
{
    QVDapploModelBoard* board = makeBoard(kClues, kSolution);
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(5, 0, true, nullptr);
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    board->update(save);
    // The board takes the save it has written to as its own, the same object and not a copy.
    EXPECT_EQ(board->getFormatSave(), save);
    EXPECT_FALSE(save->getSolved());
    engine::Array* rows = save->getSolution()->getRows();
    // Stops the test here when rows are missing, as the next lines read rows 0 and 1 by index.
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(intsOf(rows->at<QVGenFormatRow>(0)->getCells()), (std::vector<int>{1, -1, -1}));
    EXPECT_EQ(intsOf(rows->at<QVGenFormatRow>(1)->getCells()), (std::vector<int>{-1, -1, 0}));

    // Written and read back, the save reopens the same cells.
    pugi::xml_document document;
    save->toXML(document.append_child("save"));
    QVDapploFormatSave* reread = QVDapploFormatSave::create();
    ASSERT_TRUE(reread->fromXML(document.document_element(), nullptr));
    EXPECT_EQ(currentRows(makeBoard(kClues, kSolution, reread)), currentRows(board));
}

TEST_F(QVDapploModelBoardTest, CompleteHintFillsOnlyUndecidedCellsAsOneGroup)
{
    // A 0 in the middle whose block holds one painted cell.
    QVDapploModelBoard* board = makeBoard({"-1 -1 -1", "-1 0 -1", "-1 -1 -1"}, uniformRows(3, 3, "0"));
    board->setCellCurrent(2, 1, true, nullptr);
    Names names;
    // The result lists the cells changed, in the order they were filled. Cell 2 is absent because
    // it was already painted, and it stays painted.
    engine::Array* changed = board->completeHint(4, 0, true);
    EXPECT_EQ(intsOf(changed), (std::vector<int>{4, 7, 5, 1, 3, 8, 6, 0}));
    EXPECT_EQ(currentRows(board), (Rows{"0 0 1", "0 0 0", "0 0 0"}));
    EXPECT_EQ(board->getHintFillCount(4, 1), 1);
    EXPECT_EQ(names.list.front(), "groupStart");
    EXPECT_EQ(names.list.back(), "groupEnd");
    EXPECT_FALSE(board->getCompleteHint(4, 0));
    // Once nothing is undecided the result is an empty array, not null.
    EXPECT_EQ(board->completeHint(4, 0, true)->count(), 0);
    // One undo takes back all eight cells together. Cell 2 was set outside the group, so it
    // remains.
    board->undo(false);
    EXPECT_EQ(currentRows(board), (Rows{"-1 -1 1", "-1 -1 -1", "-1 -1 -1"}));
}

TEST_F(QVDapploModelBoardTest, WithoutAClueOnlyClearingTheBlockIsAllowed)
{
    QVDapploModelBoard* board = makeBoard(uniformRows(3, 3, "-1"), uniformRows(3, 3, "0"));
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(4, 0, true, nullptr);
    board->setCellCurrent(8, 1, true, nullptr);
    EXPECT_FALSE(board->getCompleteHint(0, 1));
    EXPECT_EQ(board->completeHint(0, 1, true)->count(), 0);
    EXPECT_TRUE(board->getCompleteHint(0, -1));
    // Of the block 0, 1, 3, 4 only cells 0 and 4 were decided, so only they are reported as
    // changed. Cell 8 lies outside the block and keeps its value.
    EXPECT_EQ(intsOf(board->completeHint(0, -1, true)), (std::vector<int>{0, 4}));
    EXPECT_EQ(currentRows(board), (Rows{"-1 -1 -1", "-1 -1 -1", "-1 -1 1"}));
}

TEST_F(QVDapploModelBoardTest, FullAndCorrectClues)
{
    QVDapploModelBoard* board = makeBoard(kClues, kSolution);
    // An undecided block is correct but not full.
    EXPECT_TRUE(board->isHintCorrect(0));
    EXPECT_FALSE(board->isHintFull(0));
    // With -1 the count is of undecided cells, here the whole corner block of four.
    EXPECT_EQ(board->getHintFillCount(0, -1), 4);
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 1, true, nullptr);
    board->setCellCurrent(3, 1, true, nullptr);
    EXPECT_TRUE(board->isHintCorrect(0));
    board->setCellCurrent(4, 1, true, nullptr);
    // Full says only that no cell of the block is undecided; the checks below show that a full
    // block can still be wrong.
    EXPECT_TRUE(board->isHintFull(0));
    // Four painted around a 3: judged against the solution, cell 4 is wrong.
    EXPECT_FALSE(board->isHintCorrect(0));
    EXPECT_EQ(board->getHintFillCount(0, 1), 4);
    // Cells without a clue are never full, correct or counted.
    EXPECT_FALSE(board->isHintFull(1));
    EXPECT_FALSE(board->isHintCorrect(1));
    EXPECT_EQ(board->getHintFillCount(1, 1), 0);
}

TEST_F(QVDapploModelBoardTest, AutoCompletionPaintsACorner4AsOneUndoStep)
{
    Rows clues = uniformRows(5, 5, "-1");
    clues[0] = "4 -1 -1 -1 -1";
    Rows solution = uniformRows(5, 5, "0");
    solution[0] = "1 1 0 0 0";
    solution[1] = "1 1 0 0 0";
    QVDapploModelBoard* board = makeBoard(clues, solution);
    ASSERT_TRUE(board->checkAutoCompleteHints());
    Names names;
    board->autoCompleteHints();
    // The center of the block comes first and the two group notifications enclose the changes, so
    // the order is checked along with the cells.
    EXPECT_EQ(names.list, (std::vector<std::string>{"groupStart", "cellChanged 0", "cellChanged 5", "cellChanged 1",
                                                    "cellChanged 6", "groupEnd"}));
    EXPECT_EQ(board->getFilledCellsCount(), 4);
    EXPECT_FALSE(board->checkAutoCompleteHints());
    board->undo(false);
    EXPECT_TRUE(board->getIsEmpty());
    EXPECT_FALSE(board->hasUndo());
}

TEST_F(QVDapploModelBoardTest, WhichCluesAllowOnlyOneFilling)
{
    // A filling is forced when the clue is 0 or equals the number of cells in its block: 9 inside,
    // 6 on an edge, 4 in a corner. A 6 inside has nine cells to choose from, so it is left alone.
    struct Row {
        const char* name;
        int clue;
        int row;
        int col;
        bool completed;
        int value;
    } rows[] = {
        {"0 inside", 0, 2, 2, true, 0},
        {"9 inside", 9, 2, 2, true, 1},
        {"6 on the left edge", 6, 2, 0, true, 1},
        {"6 on the bottom edge", 6, 4, 2, true, 1},
        {"6 inside", 6, 2, 2, false, 1},
        {"4 in a corner", 4, 4, 4, true, 1},
        {"4 on an edge", 4, 0, 2, false, 1},
        {"5 inside", 5, 2, 2, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rows clues = uniformRows(5, 5, "-1");
        std::string line;
        for (int c = 0; c < 5; ++c)
            line += (c ? " " : "") + (c == row.col ? std::to_string(row.clue) : std::string("-1"));
        clues[static_cast<std::size_t>(row.row)] = line;
        // The solution is all unpainted even for clues that need paint, so the completion has to
        // go by the clue and not by the solution.
        QVDapploModelBoard* board = makeBoard(clues, uniformRows(5, 5, "0"));
        EXPECT_EQ(board->checkAutoCompleteHints(), row.completed);
        board->autoCompleteHints();
        int index = board->getCellIndex(row.row, row.col);
        int blockSize = 0;
        // Entries below 0 stand for no cell and are left out, which gives 4 in a corner, 6 on an
        // edge and 9 inside.
        for (int cell : intsOf(board->getCellsAroundCell(index, true, true, true)))
            blockSize += cell >= 0 ? 1 : 0;
        EXPECT_EQ(board->getHintFillCount(index, row.value), row.completed ? blockSize : 0);
        EXPECT_EQ(board->getFilledCellsCount(), row.completed ? blockSize : 0);
    }
}

TEST_F(QVDapploModelBoardTest, NothingToCompleteWhenEveryOnlyFillingIsDone)
{
    QVDapploModelBoard* board = makeBoard({"0 -1 -1", "-1 -1 -1", "-1 -1 9"}, {"0 0 1", "0 1 1", "1 1 1"});
    board->completeHint(0, 0, true);
    board->completeHint(8, 1, true);
    EXPECT_FALSE(board->checkAutoCompleteHints());
    // Created after both completions, so an empty list means that autoCompleteHints posted
    // nothing, not even an empty group.
    Names names;
    board->autoCompleteHints();
    EXPECT_TRUE(names.list.empty());
}

TEST_F(QVDapploModelBoardTest, DistanceAndMoveIds)
{
    EXPECT_EQ(QVDapploModelBoard::cellsDistance(0, 0, 3, 4), 5);
    // The straight-line distance as a whole number: the root of 2, about 1.41, gives 1, and below
    // the root of 26, about 5.1, gives 5.
    EXPECT_EQ(QVDapploModelBoard::cellsDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(QVDapploModelBoard::cellsDistance(2, 2, 2, 2), 0);
    EXPECT_EQ(QVDapploModelBoard::cellsDistance(5, 1, 0, 0), 5);
    // The expected ids fit second * 1000000 + first * 100 + fourth: 2000000 + 500 + 3. The 7
    // leaves no trace in the result.
    EXPECT_EQ(QVDapploModelBoard::moveFullId(5, 2, 7, 3), 2000503);
    EXPECT_EQ(QVDapploModelBoard::moveFullId(0, 1, 0, 1), 1000001);
}

TEST_F(QVDapploModelBoardTest, UserSelectedCellKeepsWhatItIsGiven)
{
    QVDapploModelBoard* board = makeBoard(kClues, kSolution);
    QVGenModelPosition* place = QVGenModelPosition::create(2, 1);
    board->setUserSelectedCell(place);
    // Given the same object again, the board must still hold it afterwards, and null then clears
    // it.
    board->setUserSelectedCell(place);
    EXPECT_EQ(board->getUserSelectedCell(), place);
    board->setUserSelectedCell(nullptr);
    EXPECT_EQ(board->getUserSelectedCell(), nullptr);
}

} // namespace
