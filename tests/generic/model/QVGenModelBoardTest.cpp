/*
 * Drives a small hand-filled board through its changes and checks three things together: the cell
 * values, the undo history and the notifications sent out. A change goes into the cells, the
 * counters and the history first, and observers are told last, so they can query the board from
 * their callback. History groups tie several changes into one undo step, and many tests cover
 * groups that are nested, empty, continued, left open or never opened. Solving or clearing the
 * board empties the history. The rest covers cell placement, selection and the save record.
 */
#include "generic/model/QVGenModelBoard.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/String.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>
#include <string>
#include <vector>

using engine::Integer;

namespace {

// A generic board filled by hand: rows x cols cells, the given solution, all
// cells undecided.
class HandBoard : public QVGenModelBoard {
public:
    // Needs one solution value per cell, in row order: cell (r, c) gets index r * cols + c, so (1,
    // 1) on a board three columns wide is cell 4. init comes first because places set before it
    // are not recorded, and the solved cells are counted only after the arrays are filled. The
    // board is autoreleased, so a pool has to be open.
    static HandBoard* create(int rows, int cols, const std::vector<int>& solution)
    {
        auto* board = engine::autoreleased(new HandBoard());
        board->init(nullptr, nullptr);
        int k = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c, ++k) {
                board->solutionValues_->addObject(Integer::create(solution[static_cast<std::size_t>(k)]));
                board->currentValues_->addObject(Integer::create(-1));
                board->initialValues_->addObject(Integer::create(-1));
                board->setCellIndex(k, r, c);
            }
        }
        board->calculateSolvedCellsCount();
        return board;
    }
    using QVGenModelBoard::solutionValues_;
    using QVGenModelBoard::validateHistory;
};

// Everything the board posts, in order: "cellChanged 4" for cell changes,
// the short name otherwise, and what an observer could read at that moment.
class Recorder {
public:
    // Registers one callback for each of the ten names, with the recorder itself as the observer
    // key. Two recorders can listen at once, and each then hears everything posted from its
    // creation on.
    explicit Recorder(QVGenModelBoard* board) : board_(board)
    {
        for (const char* name : {NOTIFY_SOLVED, NOTIFY_CLEARED, NOTIFY_CELL_CHANGED, NOTIFY_SELECTED_CHANGED,
                                 NOTIFY_GROUP_START, NOTIFY_GROUP_END, NOTIFY_UNDO_START, NOTIFY_UNDO_END,
                                 NOTIFY_REDO_START, NOTIFY_REDO_END}) {
            engine::NotificationCenter::shared().addObserver(this, name, [this](engine::Ref* payload) {
                auto* update = static_cast<QVGenModelUpdateNotification*>(payload);
                // The prefix is cut off by its length without being compared, and substr throws if
                // a name is shorter than that.
                std::string name = update->getName()->str().substr(std::string("modelboard_").size());
                if (update->getName()->isEqual(std::string_view(NOTIFY_CELL_CHANGED))) {
                    name += " " + std::to_string(update->getCellIndex());
                    // These values are sampled while the notification is being delivered. Read
                    // after the call, they could not show whether the board was already up to date
                    // when its observers were told.
                    hasUndoAtCell.push_back(board_->hasUndo());
                    filledAtCell.push_back(board_->getFilledCellsCount());
                    inUndoAtCell.push_back(board_->getIsInUndoUpdate());
                    inRedoAtCell.push_back(board_->getIsInRedoUpdate());
                }
                events.push_back(name);
            });
        }
    }
    // The callbacks hold a pointer to this recorder, so they must be gone before it is.
    ~Recorder() { engine::NotificationCenter::shared().removeAllObservers(this); }

    std::vector<std::string> events;
    std::vector<bool> hasUndoAtCell;
    std::vector<int> filledAtCell;
    std::vector<bool> inUndoAtCell;
    std::vector<bool> inRedoAtCell;

private:
    QVGenModelBoard* board_;
};

using Events = std::vector<std::string>;

// Lists the whole history regardless of the current position, so changes that were undone but can
// still be redone are included.
std::vector<std::string> historyTypes(QVGenModelBoard* board)
{
    std::vector<std::string> types;
    for (const auto& entry : *board->getHistory()->getEntries())
        types.push_back(static_cast<QVGenModelHistoryNode*>(entry.get())->getDataType()->str());
    return types;
}

// The pool is declared before the board because members are initialised in that order and the
// board is autoreleased into it.
class QVGenModelBoardTest : public testing::Test {
protected:
    engine::AutoreleasePool pool;
    // 2 by 3:  1 0 1
    //          0 1 0
    HandBoard* board = HandBoard::create(2, 3, {1, 0, 1, 0, 1, 0});
};

// A place or index outside the board never gives a usable number: lookups return INT_MIN, and
// positions return the one shared null position, which is compared by pointer.
TEST_F(QVGenModelBoardTest, ShapeAndPlacesOfTheCells)
{
    EXPECT_EQ(board->getRowsCount(), 2);
    EXPECT_EQ(board->getColsCount(), 3);
    EXPECT_EQ(board->getCellsCount(), 6);
    EXPECT_EQ(board->getCellIndex(1, 2), 5);
    EXPECT_EQ(board->getCellIndex(2, 0), INT_MIN);
    EXPECT_EQ(board->getCellIndex(0, 3), INT_MIN);
    EXPECT_EQ(board->getCellIndex(-1, 0), INT_MIN);
    EXPECT_TRUE(board->getCellPosition(4)->isEqualToPosition(1, 1));
    EXPECT_EQ(board->getCellPosition(6), QVGenModelPosition::nullPosition());
    EXPECT_EQ(board->getCellPosition(-1), QVGenModelPosition::nullPosition());
    // One row down and one column right of cell 0 at (0, 0) is (1, 1), which is cell 4. In the
    // next line the starting cell 9 does not exist, so there is nothing to offset from.
    EXPECT_EQ(board->getCellIndexOffset(1, 1, 0), 4);
    EXPECT_EQ(board->getCellIndexOffset(0, 0, 9), INT_MIN);
    EXPECT_EQ(board->getCellSolutionObject(6), nullptr);
    EXPECT_EQ(board->getCellCurrent(-1), INT_MIN);
}

// Other families place their cells freely: rows may be missing or short and
// indexes may skip numbers; every gap reads as no cell.
TEST_F(QVGenModelBoardTest, SparseLayoutReadsItsGapsAsNoCell)
{
    auto* sparse = engine::autoreleased(new HandBoard());
    sparse->setCellIndex(0, 0, 0); // before init: not recorded
    EXPECT_EQ(sparse->getRowsCount(), 0);
    sparse->init(nullptr, nullptr);
    sparse->setCellIndex(0, 0, 0);
    sparse->setCellIndex(1, 0, 2);
    sparse->setCellIndex(4, 2, 1);
    sparse->setCellIndex(7, -1, 0);      // off the board: ignored
    sparse->setCellIndex(8, 1 << 24, 0); // beyond the model's bound: ignored
    sparse->setCellIndex(-3, 1, 0);      // a row gets an entry, the index no place
    for (int k = 0; k < 5; ++k)
        sparse->solutionValues_->addObject(Integer::valueOf(0));
    // Only 0, 1 and 4 of the five cells have a place on the board, so index 2 is within the count
    // but unplaced, while index 5 lies past it.
    EXPECT_EQ(sparse->getRowsCount(), 3);
    EXPECT_EQ(sparse->getColsCount(), 3);
    EXPECT_EQ(sparse->getCellIndex(0, 1), INT_MIN);
    EXPECT_EQ(sparse->getCellIndex(0, 2), 1);
    EXPECT_EQ(sparse->getCellIndex(1, 0), -3);
    EXPECT_EQ(sparse->getCellIndex(2, 0), INT_MIN);
    EXPECT_EQ(sparse->getCellIndex(2, 1), 4);
    EXPECT_EQ(sparse->getCellIndex(2, 2), INT_MIN);
    EXPECT_TRUE(sparse->getCellPosition(4)->isEqualToPosition(2, 1));
    EXPECT_EQ(sparse->getCellPosition(2), QVGenModelPosition::nullPosition()) << "an index never placed";
    EXPECT_EQ(sparse->getCellPlace(4), std::make_optional(std::pair{2, 1}));
    EXPECT_EQ(sparse->getCellPlace(2), std::nullopt);
    EXPECT_EQ(sparse->getCellPlace(5), std::nullopt) << "past the cells, as getCellPosition";
    EXPECT_EQ(sparse->getCellIndexOffset(0, 0, 3), INT_MIN);
    // Cell 4 is at (2, 1); two rows up and one column right is (0, 2), where cell 1 was placed.
    EXPECT_EQ(sparse->getCellIndexOffset(-2, 1, 4), 1);
    // Row 2 plus INT_MAX does not fit an int, and the answer must still be that there is no cell.
    EXPECT_EQ(sparse->getCellIndexOffset(INT_MAX, 0, 4), INT_MIN);
    // Placing a cell again moves it in the grid; the old place keeps its entry.
    sparse->setCellIndex(4, 0, 1);
    EXPECT_EQ(sparse->getCellIndex(0, 1), 4);
    EXPECT_TRUE(sparse->getCellPosition(4)->isEqualToPosition(0, 1));
}

// The comparisons with Integer::valueOf are by pointer: the cells refer to shared objects for 0
// and 1 instead of getting a new one with each change.
TEST_F(QVGenModelBoardTest, ChangedCellsHoldTheSharedValueObjects)
{
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 0, true, nullptr);
    EXPECT_EQ(board->getCellCurrentObject(0), Integer::valueOf(1));
    EXPECT_EQ(board->getCellCurrentObject(1), Integer::valueOf(0));
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(1), -1);
    // Values the byte copy cannot hold are read from the objects.
    for (int value : {127, 128, -128, 100000, INT_MIN}) {
        SCOPED_TRACE(value);
        // -128 would fit a signed byte, but the copy uses it to mark a value it cannot hold, so
        // this value too has to come from the object.
        board->setCellCurrent(2, value, false, nullptr);
        EXPECT_EQ(board->getCellCurrent(2), value);
    }
    board->setCellCurrentObject(2, engine::String::create("7"), false, nullptr);
    EXPECT_EQ(board->getCellCurrent(2), INT_MIN) << "no integer: the null value";
}

// The nine entries keep a fixed order, so a caller can tell a direction by its place in the array.
// For the corner cell 0 only cells 0, 3, 1 and 4 exist, and the other five entries hold INT_MIN
// instead of being left out.
TEST_F(QVGenModelBoardTest, CellsAroundTheTopLeftCellKeepTheMissingNeighboursAsNullIndex)
{
    engine::Array* around = board->getCellsAroundCell(0, true, true, true);
    std::vector<int> cells;
    for (const auto& entry : *around)
        cells.push_back(static_cast<Integer*>(entry.get())->getValue());
    // self, below, right, above, left, below-right, below-left, above-right, above-left
    EXPECT_EQ(cells, (std::vector<int>{0, 3, 1, INT_MIN, INT_MIN, 4, INT_MIN, INT_MIN, INT_MIN}));
    // Cell 4 is in the last row, so some of these neighbours do not exist, yet they count among
    // the four. An index that is no cell, as in the next line, gives an empty array.
    EXPECT_EQ(board->getCellsAroundCell(4, true, false, false)->count(), 4);
    EXPECT_EQ(board->getCellsAroundCell(6, true, true, true)->count(), 0);
}

// At the moment of the notification the change can already be undone and the filled count is
// already 1, so the notification is the last step of a change.
TEST_F(QVGenModelBoardTest, ACellChangeIsRecordedCountedAndAnnouncedLast)
{
    Recorder recorder(board);
    board->setCellCurrent(0, 1, true, nullptr);
    EXPECT_EQ(recorder.events, (Events{"cellChanged 0"}));
    EXPECT_EQ(recorder.hasUndoAtCell, (std::vector<bool>{true}));
    EXPECT_EQ(recorder.filledAtCell, (std::vector<int>{1}));
    EXPECT_EQ(board->getSolvedCellsCount(), 1);
    // Setting the value it already has is no change.
    board->setCellCurrent(0, 1, true, nullptr);
    // Indexes 6 and -1 are just outside the six cells; they change nothing, record nothing and
    // post nothing.
    board->setCellCurrent(6, 1, true, nullptr);
    board->setCellCurrent(-1, 1, true, nullptr);
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(board->getHistory()->getLength(), 1);
    // Without recording: counted and announced, but not undoable.
    board->setCellCurrent(1, 1, false, nullptr);
    EXPECT_EQ(board->getHistory()->getLength(), 1);
    // Cell 1 should be 0 but was set to 1, so it counts as filled and not as solved: 2 filled, 1
    // solved.
    EXPECT_EQ(board->getFilledCellsCount(), 2);
    EXPECT_EQ(board->getSolvedCellsCount(), 1);
}

// When the last cell is announced the history is already empty, so an observer never sees an undo
// offered for the solving move.
TEST_F(QVGenModelBoardTest, SolvingMoveEmptiesTheHistoryBeforeItIsAnnounced)
{
    // The first five of the six solution values; the sixth cell is left for the move that is
    // observed.
    const int solution[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        board->setCellCurrent(i, solution[i], true, nullptr);
    ASSERT_TRUE(board->hasUndo());
    Recorder recorder(board);
    board->setCellCurrent(5, 0, true, nullptr);
    EXPECT_TRUE(board->getIsSolved());
    EXPECT_EQ(recorder.hasUndoAtCell, (std::vector<bool>{false}));
    EXPECT_EQ(board->getHistory()->getLength(), 0);
}

// Each level writes its own markers into the history, but only the outermost start and end are
// announced. One undo goes through both levels and takes back the change inside.
TEST_F(QVGenModelBoardTest, NestedGroupsAreAnnouncedOnceAndUndoneAsOne)
{
    Recorder recorder(board);
    board->startHistoryGroup();
    board->startHistoryGroup();
    board->setCellCurrent(2, 1, true, nullptr);
    board->endHistoryGroup();
    board->endHistoryGroup();
    EXPECT_EQ(recorder.events, (Events{"groupStart", "cellChanged 2", "groupEnd"}));
    EXPECT_EQ(historyTypes(board),
              (std::vector<std::string>{"group_start", "group_start", "default", "group_end", "group_end"}));
    EXPECT_EQ(board->getGroupDepth(), 0);
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(2), -1);
    EXPECT_FALSE(board->hasUndo());
}

// The start marker is taken out again when nothing was recorded after it. If the pair stayed,
// there would be an undo step that changes no cell.
TEST_F(QVGenModelBoardTest, EmptyGroupLeavesNoTraceButIsStillAnnounced)
{
    board->setCellCurrent(0, 1, true, nullptr);
    Recorder recorder(board);
    board->startHistoryGroup();
    board->endHistoryGroup();
    EXPECT_EQ(recorder.events, (Events{"groupStart", "groupEnd"}));
    EXPECT_EQ(historyTypes(board), (std::vector<std::string>{"default"}));
}

// When the history ends with a closed group, openHistoryGroup enters that group again instead of
// starting another. The fourth change thus joins the first three, and one undo takes back all
// four.
TEST_F(QVGenModelBoardTest, OpenHistoryGroupContinuesThePreviousGroup)
{
    board->startHistoryGroup();
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 1, true, nullptr);
    board->setCellCurrent(2, 1, true, nullptr);
    board->endHistoryGroup();
    Recorder recorder(board);
    board->openHistoryGroup();
    board->setCellCurrent(3, 1, true, nullptr);
    board->endHistoryGroup();
    // Continuing posts no start, but closing the outermost group posts its end.
    EXPECT_EQ(recorder.events, (Events{"cellChanged 3", "groupEnd"}));
    board->undo(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(board->getCellCurrent(i), -1) << i;
    EXPECT_FALSE(board->hasUndo());
}

// The history ends with a plain change, not with a group, so there is nothing to continue. The new
// group holds only cell 1, and the undo leaves cell 0 at 1.
TEST_F(QVGenModelBoardTest, OpenHistoryGroupAfterASingleChangeStartsANewGroup)
{
    board->setCellCurrent(0, 1, true, nullptr);
    Recorder recorder(board);
    board->openHistoryGroup();
    board->setCellCurrent(1, 1, true, nullptr);
    board->endHistoryGroup();
    EXPECT_EQ(recorder.events, (Events{"groupStart", "cellChanged 1", "groupEnd"}));
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(0), 1);
    EXPECT_EQ(board->getCellCurrent(1), -1);
}

// Undo runs through the group backwards and redo forwards, but observers get groupStart first and
// groupEnd last in both directions. The undo and redo flags are set only while the cells change,
// and the depth is back at 0 afterwards.
TEST_F(QVGenModelBoardTest, UndoneGroupIsAnnouncedInsideUndoAndGroupNotifications)
{
    board->startHistoryGroup();
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 1, true, nullptr);
    board->endHistoryGroup();
    Recorder recorder(board);
    board->undo(false);
    // The most recent change first.
    EXPECT_EQ(recorder.events,
              (Events{"undoStart", "groupStart", "cellChanged 1", "cellChanged 0", "groupEnd", "undoEnd"}));
    EXPECT_EQ(recorder.inUndoAtCell, (std::vector<bool>{true, true}));
    EXPECT_FALSE(board->getIsInUndoUpdate());
    EXPECT_EQ(board->getGroupDepth(), 0);

    // The first recorder is still listening and hears the redo too; the second one starts with an
    // empty list.
    Recorder redone(board);
    board->redo();
    // The oldest change first.
    EXPECT_EQ(redone.events,
              (Events{"redoStart", "groupStart", "cellChanged 0", "cellChanged 1", "groupEnd", "redoEnd"}));
    EXPECT_EQ(redone.inRedoAtCell, (std::vector<bool>{true, true}));
    EXPECT_FALSE(board->getIsInRedoUpdate());
    EXPECT_EQ(board->getCellCurrent(1), 1);
}

// Without a group, only the undo or redo pair surrounds the change.
TEST_F(QVGenModelBoardTest, SingleChangeIsUndoneWithoutGroupNotifications)
{
    board->setCellCurrent(3, 0, true, nullptr);
    Recorder recorder(board);
    board->undo(false);
    EXPECT_EQ(recorder.events, (Events{"undoStart", "cellChanged 3", "undoEnd"}));
    recorder.events.clear();
    // Nothing is left to undo here, so of these three calls only the first redo posts anything.
    board->undo(false);
    board->redo();
    board->redo();
    EXPECT_EQ(recorder.events, (Events{"redoStart", "cellChanged 3", "redoEnd"}));
}

// With trimming, the undone change is removed from the history, whose length drops from 2 to 1,
// and only the earlier change remains as a step.
TEST_F(QVGenModelBoardTest, UndoWithTrimDropsTheUndoneChangesForGood)
{
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 0, true, nullptr);
    board->undo(true);
    EXPECT_FALSE(board->hasRedo());
    EXPECT_TRUE(board->hasUndo());
    EXPECT_EQ(board->getCellCurrent(1), -1);
    EXPECT_EQ(board->getHistory()->getLength(), 1);
}

// The second half repeats the check after an empty group, whose markers must not count as
// something to undo or redo. The events of that group are cleared first.
TEST_F(QVGenModelBoardTest, UndoAndRedoWithNothingToDoPostNothing)
{
    Recorder recorder(board);
    board->undo(false);
    board->redo();
    board->startHistoryGroup();
    board->endHistoryGroup();
    recorder.events.clear();
    board->undo(true);
    board->redo();
    EXPECT_TRUE(recorder.events.empty());
}

// The unmatched end must not push the depth below 0, which would upset the nesting count of the
// next real group.
TEST_F(QVGenModelBoardTest, EndingAGroupThatWasNeverOpenedOnAnEmptyHistoryResetsTheDepth)
{
    Recorder recorder(board);
    board->endHistoryGroup();
    EXPECT_EQ(board->getGroupDepth(), 0);
    EXPECT_FALSE(board->getIsInGroupUpdate());
    EXPECT_TRUE(recorder.events.empty());
}

// Inside an open group each undo takes back one change instead of the whole group: cell 4, then 2,
// then 0. The start marker is the limit, so a gesture cannot reach changes made before it.
TEST_F(QVGenModelBoardTest, UndoDuringAGroupStaysInsideIt)
{
    // A change before the gesture, then a gesture of two taps on cells 0 and
    // 2 that is continued with cell 4, and undone while still open.
    board->setCellCurrent(5, 0, true, nullptr);
    board->startHistoryGroup();
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(2, 0, true, nullptr);
    board->endHistoryGroup();
    board->openHistoryGroup();
    board->setCellCurrent(4, 1, true, nullptr);
    board->undo(false);
    board->undo(false);
    board->undo(false);
    // The group's start: this undo does nothing, and cell 5 keeps its value.
    Recorder recorder(board);
    board->undo(false);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(board->getCellCurrent(5), 0);
    // The position is at the group's start, so closing removes the start marker together with the
    // three undone changes after it.
    board->endHistoryGroup();
    for (int cell : {0, 2, 4})
        EXPECT_EQ(board->getCellCurrent(cell), -1) << cell;
    // The emptied group left nothing behind: one step to undo, none to redo.
    EXPECT_EQ(historyTypes(board), (std::vector<std::string>{"default"}));
    EXPECT_FALSE(board->hasRedo());
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(5), -1);
    board->redo();
    EXPECT_EQ(board->getCellCurrent(5), 0);
}

// An end marker without a start would break the pairing that undo and redo rely on. The three
// changes stay separate: two undos take back cells 2 and 1, and one redo restores only cell 1.
TEST_F(QVGenModelBoardTest, EndingAGroupThatIsNotOpenAddsNoMarker)
{
    board->setCellCurrent(0, 1, true, nullptr);
    Recorder recorder(board);
    board->endHistoryGroup();
    EXPECT_TRUE(recorder.events.empty());
    board->setCellCurrent(1, 0, true, nullptr);
    board->setCellCurrent(2, 1, true, nullptr);
    EXPECT_EQ(historyTypes(board), (std::vector<std::string>{"default", "default", "default"}));
    // Each change stays its own step both ways.
    board->undo(false);
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(0), 1);
    board->redo();
    EXPECT_EQ(board->getCellCurrent(1), 0);
    EXPECT_EQ(board->getCellCurrent(2), -1);
}

// Solving empties the history while the group is still open, so the depth and the markers no
// longer agree. The end is still announced and the depth returns to 0, but no end marker is
// written because its start is gone. The two later changes are therefore separate undo steps.
TEST_F(QVGenModelBoardTest, GroupOpenWhenTheBoardIsSolvedClosesWithoutAMarker)
{
    const int solution[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        board->setCellCurrent(i, solution[i], true, nullptr);
    Recorder recorder(board);
    // One drag: it solves the board (the history empties, its start marker
    // too), then goes on over two more cells.
    board->startHistoryGroup();
    board->setCellCurrent(5, 0, true, nullptr);
    EXPECT_FALSE(board->hasUndo());
    board->setCellCurrent(0, 0, true, nullptr);
    board->setCellCurrent(1, 1, true, nullptr);
    board->endHistoryGroup();
    EXPECT_EQ(recorder.events, (Events{"groupStart", "cellChanged 5", "cellChanged 0", "cellChanged 1", "groupEnd"}));
    EXPECT_EQ(board->getGroupDepth(), 0);
    EXPECT_EQ(historyTypes(board), (std::vector<std::string>{"default", "default"}));
    // Takes back only cell 1, from 1 to its solved value 0; cell 0 was 0 already through the
    // earlier, separate change.
    board->undo(false);
    EXPECT_EQ(board->getCellCurrent(1), 0);
    EXPECT_EQ(board->getCellCurrent(0), 0);
    board->redo();
    EXPECT_EQ(board->getCellCurrent(1), 1);
}

// Loose markers are removed but the cell changes are kept, and the position moves along with them:
// in "c ( c | c" it goes from 3 to 2 when the start before it is dropped. A position inside a
// closed group empties the whole history. Every repair leaves a warning in the log, and an intact
// history leaves none.
TEST_F(QVGenModelBoardTest, LoadedGroupMarkersWithoutAPartnerAreDropped)
{
    // "(" and ")" stand for the group markers, "c" for a cell change; "|"
    // is the position.
    struct Row {
        const char* name;
        const char* loaded;
        const char* kept;
        bool warned;
    } rows[] = {
        {"groups that pair up", "c ( c c ) |", "c ( c c ) |", false},
        {"written during a gesture", "c ( c c |", "c c c |", true},
        {"written during a nested gesture", "( c ( c ) c |", "c ( c ) c |", true},
        {"written after an undo inside a gesture", "c ( c | c", "c c | c", true},
        {"an end without a start", "c ) c |", "c c |", true},
        {"position inside a closed group", "( c | c )", "|", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool inner;
        HandBoard* loaded = HandBoard::create(2, 3, {1, 0, 1, 0, 1, 0});
        engine::Array* entries = engine::Array::create();
        int position = 0;
        // The position is the number of entries read before the bar, so the bar itself adds no
        // entry.
        for (char symbol : std::string(row.loaded)) {
            if (symbol == '|')
                position = entries->count();
            else if (symbol == 'c')
                entries->addObject(QVGenModelCellHistoryNode::create(0, Integer::create(-1), Integer::create(1), nullptr));
            else if (symbol != ' ')
                entries->addObject(QVGenModelHistoryNode::create(symbol == '(' ? HISTORY_GROUP_START : HISTORY_GROUP_END));
        }
        loaded->getHistory()->replaceEntries(entries, position);
        testing_support::LogCapture log;
        loaded->validateHistory();
        std::string kept;
        QVGenModelHistory* history = loaded->getHistory();
        // Runs one step past the last entry because the position may stand behind it; the break
        // keeps that extra step from reading an entry.
        for (int i = 0; i <= history->getLength(); ++i) {
            if (i == history->getPosition())
                kept += kept.empty() ? "|" : " |";
            if (i == history->getLength())
                break;
            auto* node = history->getEntries()->at<QVGenModelHistoryNode>(i);
            const char* symbol = node->isDataType(HISTORY_GROUP_START) ? "(" : node->isDataType(HISTORY_GROUP_END) ? ")" : "c";
            kept += std::string(kept.empty() ? "" : " ") + symbol;
        }
        EXPECT_EQ(kept, row.kept);
        bool warned = false;
        // rfind with start 0 only matches at the beginning, so this tests whether the message
        // starts with the text.
        for (const auto& line : log.lines())
            warned = warned || line.message.rfind("QVGenModelBoard::init -> history ", 0) == 0;
        EXPECT_EQ(warned, row.warned);
    }
}

// Undecided cells are not errors: the untouched board has none, although no cell matches its
// solution. Cell 2 should be 1 and cell 3 should be 0, so setting them the other way round gives
// two.
TEST_F(QVGenModelBoardTest, ErrorsAreDecidedCellsThatContradictTheSolution)
{
    EXPECT_EQ(board->getErrorsInPuzzle(), 0);
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 0, true, nullptr);
    EXPECT_EQ(board->getErrorsInPuzzle(), 0);
    board->setCellCurrent(2, 0, true, nullptr);
    board->setCellCurrent(3, 1, true, nullptr);
    engine::Array* errors = board->getErrorCells();
    ASSERT_EQ(errors->count(), 2);
    EXPECT_EQ(errors->at<Integer>(0)->getValue(), 0);
    EXPECT_EQ(errors->at<Integer>(1)->getValue(), 1);
    EXPECT_EQ(board->getErrorsInPuzzle(), 2);
}

// After the undo no cell is decided, but the change can still be redone, so the board is empty
// without being cleared. clear() drops the history too and posts one notification for the whole
// board, with no cell change for cell 4.
TEST_F(QVGenModelBoardTest, ClearedMeansNoDecidedCellAndNoHistory)
{
    EXPECT_TRUE(board->getIsCleared());
    EXPECT_TRUE(board->getIsEmpty());
    board->setCellCurrent(0, 1, true, nullptr);
    board->undo(false);
    EXPECT_TRUE(board->getIsEmpty());
    EXPECT_FALSE(board->getIsCleared());
    board->setCellCurrent(4, 1, true, nullptr);
    Recorder recorder(board);
    board->clear();
    EXPECT_EQ(recorder.events, (Events{"cleared"}));
    EXPECT_TRUE(board->getIsCleared());
    EXPECT_EQ(board->getCellCurrent(4), -1);
    EXPECT_EQ(board->getSolvedCellsCount(), 0);
}

// The group is still open when the board is solved. solve() resets the depth and replaces the
// wrong value in cell 0, and it posts a single notification, without cell changes or a group end.
TEST_F(QVGenModelBoardTest, SolveFillsTheSolutionAndEmptiesTheHistory)
{
    board->setCellCurrent(0, 0, true, nullptr);
    board->startHistoryGroup();
    Recorder recorder(board);
    board->solve();
    EXPECT_EQ(recorder.events, (Events{"solved"}));
    EXPECT_TRUE(board->getIsSolved());
    EXPECT_TRUE(board->getIsFilled());
    EXPECT_EQ(board->getGroupDepth(), 0);
    EXPECT_FALSE(board->hasUndo());
    EXPECT_EQ(board->getCellCurrent(0), 1);
}

// Three calls select the same cell, by row and column or by position, and only the first is
// announced. A place outside the board leaves no cell selected instead of keeping the old one.
TEST_F(QVGenModelBoardTest, SelectionAnnouncesOnlyAChange)
{
    Recorder recorder(board);
    board->setSelectedCell(1, 2);
    board->setSelectedCell(1, 2);
    board->setSelectedCell(QVGenModelPosition::create(1, 2));
    EXPECT_EQ(recorder.events, (Events{"selectedChanged"}));
    EXPECT_EQ(board->getSelectedCellIndex(), 5);
    EXPECT_TRUE(board->getSelectedCell()->isEqualToPosition(1, 2));
    board->setSelectedCell(7, 7);
    EXPECT_EQ(board->getSelectedCellIndex(), INT_MIN);
    EXPECT_EQ(board->getSelectedCell(), QVGenModelPosition::nullPosition());
}

TEST_F(QVGenModelBoardTest, SelectionNotificationCarriesTheNewCellAndMinusOneValues)
{
    QVGenModelUpdateNotification* seen = nullptr;
    engine::RefPtr<QVGenModelUpdateNotification> keep;
    engine::NotificationCenter::shared().addObserver(this, NOTIFY_SELECTED_CHANGED, [&](engine::Ref* payload) {
        // Holds a reference to the payload, so it can still be read once the callback has
        // returned.
        keep = static_cast<QVGenModelUpdateNotification*>(payload);
        seen = keep;
    });
    board->setSelectedCell(0, 1);
    // The callback refers to local variables of this test and must not stay registered after they
    // are gone.
    engine::NotificationCenter::shared().removeAllObservers(this);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getSender(), board);
    EXPECT_EQ(seen->getCellIndex(), 1);
    EXPECT_EQ(static_cast<Integer*>(seen->getOldValue())->getValue(), -1);
    EXPECT_EQ(static_cast<Integer*>(seen->getNewValue())->getValue(), -1);
}

// update() copies the references from the record held so far into the new one, and then the board
// holds the new one. Each further update therefore builds on the record passed to the one before.
TEST_F(QVGenModelBoardTest, UpdateFillsTheHeaderFromTheHeldRecord)
{
    auto* first = QVGenFormatSave::create();
    first->setFamilyRef(engine::String::create("abc"));
    first->setMemberRef(engine::String::create("m"));
    HandBoard* saved = HandBoard::create(1, 1, {1});
    saved->init(nullptr, first);

    auto* second = QVGenFormatSave::create();
    saved->update(second);
    EXPECT_EQ(saved->getFormatSave(), second);
    EXPECT_EQ(second->getFamilyRef()->str(), "abc");
    EXPECT_EQ(second->getMemberRef()->str(), "m");
    // A held record with no play time gives equal first and last saves.
    ASSERT_NE(second->getLastSave(), nullptr);
    // A time such as 2024-03-05T17:04:09Z has 20 characters; the time itself depends on the clock,
    // so only its length is checked.
    EXPECT_EQ(second->getLastSave()->length(), 20);
    EXPECT_EQ(second->getFirstSave()->str(), second->getLastSave()->str());

    // Now that the held record has a play time, its first save is carried into the next record
    // instead of being replaced.
    second->setTotal(30);
    second->setFirstSave(engine::String::create("2024-03-05T17:04:09Z"));
    auto* third = QVGenFormatSave::create();
    saved->update(third);
    EXPECT_EQ(third->getFirstSave()->str(), "2024-03-05T17:04:09Z");
}

// Having a record is not enough: a new one, with total 0 and not solved, does not count. The board
// holds the record itself, so setting the flag after init changes the answer.
TEST_F(QVGenModelBoardTest, HasSaveNeedsPlayTimeOrASolvedFlag)
{
    EXPECT_FALSE(board->hasSave());
    auto* save = QVGenFormatSave::create();
    board->init(nullptr, save);
    EXPECT_FALSE(board->hasSave());
    save->setSolved(true);
    EXPECT_TRUE(board->hasSave());
}

} // namespace
