/*
 * Exercises painting on the board view: taps, drags, long presses, smart fill, touch highlights,
 * cursor movement and the host's notifications, checked through cell values, undo steps and the
 * view's display state. The first group of tests calls the gesture handlers directly, so the
 * helpers themselves keep the order begin, then tap, press or drag, then end. The touch fixture
 * near the end sends its events through the engine's dispatcher instead, with time moved by hand.
 * Settings wanted at opening have to be stored before the view is shown. Table tests that paint on
 * one shared view post a restart before each row, so that no cell or undo step carries over.
 */
#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include "engine/base/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchDispatcher.h"
#include "family/view/QVDapploSquareCursor.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/view/QVGenGuiMaskingNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using dapplo_view_testing::DapploBoardViewTest;

namespace {

// The fixture's 5 × 5 arrow (clues left, solution right):
//
//    1  .  4  .  1         0 0 1 0 0
//    .  .  .  .  .         0 1 1 1 0
//    3  .  7  .  3         1 1 1 1 1
//    .  .  .  .  .         0 0 1 0 0
//    0  .  2  .  0         0 0 1 0 0
class QVDapploGuiBoardPaintingTest : public DapploBoardViewTest {
protected:
    // Shows the board in finger mode ("Settings-PrecisionCursor" off) or in
    // cursor mode, with the other settings at their defaults unless stored
    // before.
    void showWith(bool precisionCursor)
    {
        // The setting is stored first because show() builds the view from the stored values; the
        // last assertion checks that the view took it up. A failed ASSERT here leaves this helper
        // only, and the calling test runs on.
        storeSetting("Settings-PrecisionCursor", precisionCursor);
        ASSERT_NE(show(), nullptr);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(view->isPrecisionCursor, precisionCursor);
    }

    // The centre of a cell in board coordinates (row 0 at the top).
    engine::Point centreOf(int row, int col) const
    {
        // Cells are 32 units wide and y grows upwards, so the row is flipped. Cell (1, 2) gives x
        // = 2 * 32 + 16 = 80 and y = (4 - 1) * 32 + 16 = 112.
        return engine::Point(32.0f * static_cast<float>(col) + 16, 32.0f * static_cast<float>(4 - row) + 16);
    }

    // The model's value of a cell: -1 is undecided, 0 is marked as empty and 1 is painted. A tap
    // steps through them in the order -1, 1, 0 and back to -1.
    int value(int row, int col) const { return model->getCellCurrent(cellAt(row, col)); }

    // The operations a quick touch on a cell calls in finger mode.
    void tap(int row, int col)
    {
        // Begin, tap and end get the same point, as for a finger that lifts where it went down.
        // One call moves the cell on by one step.
        engine::Point at = centreOf(row, col);
        view->handleBeginGesture(at);
        view->handleTapGesture(at);
        view->handleEndGesture(at);
    }

    // A finger that goes down on the first cell and moves over the others.
    void drag(const std::vector<std::pair<int, int>>& cells)
    {
        // The list must not be empty, since its first cell is where the finger goes down. Cells
        // are visited exactly as listed, with no points in between, so a caller has to name each
        // cell the finger should cross.
        engine::Point start = centreOf(cells.front().first, cells.front().second);
        // The handlers are called without the dispatcher, so the flag that a gesture is running is
        // kept by hand, here and after the end.
        view->isGestureActive = view->handleBeginGesture(start);
        for (std::size_t i = 1; i < cells.size(); ++i) {
            engine::Point at = centreOf(cells[i].first, cells[i].second);
            view->detectedDragGesture(at);
            view->handleDragGesture(at);
        }
        view->handleEndGesture(centreOf(cells.back().first, cells.back().second));
        view->isGestureActive = false;
    }

    // Every cell but the listed ones as the solution says, each in a group
    // of its own; the listed cells stay undecided.
    void solveAllBut(const std::vector<std::pair<int, int>>& open)
    {
        // Compares by cell index, so the order of the listed cells does not matter. With at least
        // one cell left open the board cannot count as solved yet, and the gesture under test
        // makes the deciding change.
        for (int i = 0; i < model->getCellsCount(); ++i) {
            bool keep = false;
            for (const auto& [row, col] : open)
                keep = keep || cellAt(row, col) == i;
            if (!keep)
                setCellInGroup(i, model->getCellSolution(i));
        }
    }

    // Goes through the notification, as the host does, so the view hears of it and closes its tap
    // cycle. Calling the model's undo directly would pass the view by.
    void undo() { post(NOTIFY_ACTION_UNDO); }
};

// --- taps

TEST_F(QVDapploGuiBoardPaintingTest, RepeatedTapsCycleACellAndOneUndoTakesBackTheWholeCycle)
{
    // Entry i of afterTaps is the value after tap i + 1. The third entry equals the start value,
    // because three steps make a full round.
    struct Row {
        const char* name;
        int start;
        int afterTaps[3];
    };
    const Row rows[] = {
        {"undecided", -1, {1, 0, -1}},
        {"painted", 1, {0, -1, 1}},
        {"marked", 0, {-1, 1, 0}},
    };
    showWith(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stops at two taps: a third brings the cell back to its start, which leaves no net change
        // to undo. That case has a test of its own below.
        for (int taps = 1; taps <= 2; ++taps) {
            SCOPED_TRACE(taps);
            post(NOTIFY_ACTION_RESTART);
            // The start value is set in a group of its own. The single undo below must therefore
            // stop at row.start; reaching -1 in the painted or marked row would mean that the
            // setup had been undone too.
            if (row.start != -1)
                setCellInGroup(cellAt(1, 1), row.start);
            for (int i = 0; i < taps; ++i) {
                tap(1, 1);
                EXPECT_EQ(value(1, 1), row.afterTaps[i]);
            }
            EXPECT_EQ(view->getTapCycleCount(), taps);
            EXPECT_FALSE(model->getIsInGroupUpdate());
            // After two taps from undecided the cell has gone -1, 1, 0. One undo has to lead
            // straight back to -1, without a stop at 1.
            undo();
            EXPECT_EQ(value(1, 1), row.start);
            EXPECT_EQ(view->getTapCycleCount(), 0);
            // The undone cycle leaves one redo step, its net change.
            model->redo();
            // Redo replays the net change: for two taps from undecided it goes from -1 to 0 at
            // once, which is afterTaps[1].
            EXPECT_EQ(value(1, 1), row.afterTaps[taps - 1]);
        }
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, AFullCycleOfThreeTapsLeavesNothingInTheHistory)
{
    // The taps take the cell through 1 and 0 back to -1. A cycle without net change is dropped
    // from the history, so neither undo nor redo is left and the cycle is closed.
    showWith(false);
    tap(1, 1);
    tap(1, 1);
    tap(1, 1);
    EXPECT_EQ(value(1, 1), -1);
    EXPECT_FALSE(view->getIsTapCycleOpen());
    EXPECT_FALSE(model->hasUndo());
    EXPECT_FALSE(model->hasRedo());
}

TEST_F(QVDapploGuiBoardPaintingTest, TappingAnotherCellAndComingBackStartsANewCycle)
{
    showWith(false);
    tap(1, 1); // A painted
    tap(3, 3); // B painted
    tap(1, 1); // A: a new cycle, one step on from painted
    EXPECT_EQ(value(1, 1), 0);
    EXPECT_EQ(value(3, 3), 1);
    // A count of 1 shows that the second visit did not go on with the first cycle, although the
    // cell's value did step on from painted to marked.
    EXPECT_EQ(view->getTapCycleCount(), 1);
    // Takes back the second visit to (1, 1) alone, from 0 to 1. The tap on (3, 3) lies before it
    // in the history and needs the next undo.
    undo();
    EXPECT_EQ(value(1, 1), 1);
    EXPECT_EQ(value(3, 3), 1);
    undo();
    EXPECT_EQ(value(3, 3), -1);
}

TEST_F(QVDapploGuiBoardPaintingTest, TapAfterAnotherChangeOfTheSameCellKeepsThatChangeAsItsOwnStep)
{
    // A change made between two taps without moving the selection (a fix,
    // a committed hint, auto-completion reaching the selected cell) is a
    // group of its own: the next tap starts a new cycle instead of
    // reopening that group and undoing its change for good.
    showWith(false);
    // The cell's values in this test run 0, -1, 1, 0, by setup, tap, direct change and tap. Each
    // is a separate history step, so the undos below walk back through 1, -1 and 0 in turn.
    setCellInGroup(cellAt(1, 1), 0);
    tap(1, 1); // marked -> undecided, a cycle open
    ASSERT_TRUE(view->getIsTapCycleOpen());
    setCellInGroup(cellAt(1, 1), 1); // the selection stays on (1, 1)
    // Guards the point of the test: with the selection moved elsewhere, the next tap would start a
    // new cycle for that reason alone.
    ASSERT_EQ(model->getSelectedCellIndex(), cellAt(1, 1));
    tap(1, 1);
    EXPECT_EQ(value(1, 1), 0);
    EXPECT_EQ(view->getTapCycleCount(), 1);
    undo();
    EXPECT_EQ(value(1, 1), 1);
    undo();
    EXPECT_EQ(value(1, 1), -1);
    undo();
    EXPECT_EQ(value(1, 1), 0);
}

TEST_F(QVDapploGuiBoardPaintingTest, TapAfterALongPressOnTheSameCellGoesOnWithItsCycle)
{
    showWith(false);
    engine::Point at = centreOf(1, 1);
    view->handleBeginGesture(at);
    // The long press takes two steps at once, from undecided through painted to marked, and leaves
    // the cycle open at its second step.
    view->isGestureActive = view->handlePressGesture(at);
    view->handleEndGesture(at);
    view->isGestureActive = false;
    ASSERT_EQ(value(1, 1), 0);
    // The third step of the cycle: back to undecided, and nothing left of
    // the cycle in the history.
    tap(1, 1);
    EXPECT_EQ(value(1, 1), -1);
    EXPECT_FALSE(model->hasUndo());
}

TEST_F(QVDapploGuiBoardPaintingTest, TapSelectsTheCellForTheModelAndTheAssistant)
{
    showWith(false);
    tap(3, 1);
    // A tap has to set two things: the selected index in the model and the cell the user selected.
    // The pointer is asserted before it is used to look up its index.
    EXPECT_EQ(model->getSelectedCellIndex(), cellAt(3, 1));
    ASSERT_NE(model->getUserSelectedCell(), nullptr);
    EXPECT_EQ(model->getCellIndex(model->getUserSelectedCell()), cellAt(3, 1));
}

TEST_F(QVDapploGuiBoardPaintingTest, TapsAndDragsOffTheBoardChangeNothing)
{
    showWith(false);
    // The board covers 0 to 160 in both directions. The first four points lie just beyond its
    // left, bottom, right and top edges, and the last one is far away.
    const engine::Point outside[] = {{-5, 10}, {10, -5}, {170, 10}, {10, 170}, {1e9f, 1e9f}};
    for (engine::Point at : outside) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        // Begin and tap report a point off the board as not handled. Drag and end return true all
        // the same, so the unchanged history and the closed group are what prove that nothing
        // happened.
        EXPECT_FALSE(view->handleBeginGesture(at));
        EXPECT_FALSE(view->handleTapGesture(at));
        EXPECT_TRUE(view->handleDragGesture(at));
        EXPECT_TRUE(view->handleEndGesture(at));
    }
    EXPECT_FALSE(model->hasUndo());
    EXPECT_FALSE(model->getIsInGroupUpdate());
}

// --- drags

TEST_F(QVDapploGuiBoardPaintingTest, DragFromAnUndecidedCellPaintsUndecidedCellsAndLeavesMarkedOnes)
{
    showWith(false);
    // The mark is a history step made before the drag, so it has to survive both the drag and the
    // undo of the drag.
    setCellInGroup(cellAt(1, 2), 0);
    // The start cell steps from undecided to painted, and that value is then carried along. Cell
    // (1, 2) is marked, neither undecided nor painted, and is passed over.
    drag({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(value(1, 0), 1);
    EXPECT_EQ(value(1, 1), 1);
    EXPECT_EQ(value(1, 2), 0);
    EXPECT_EQ(value(1, 3), 1);
    EXPECT_FALSE(model->getIsInGroupUpdate());
    // One gesture, one undo step.
    undo();
    EXPECT_EQ(value(1, 0), -1);
    EXPECT_EQ(value(1, 1), -1);
    EXPECT_EQ(value(1, 2), 0);
    EXPECT_EQ(value(1, 3), -1);
}

TEST_F(QVDapploGuiBoardPaintingTest, DragFromAMarkedCellClearsEveryCellItCrosses)
{
    showWith(false);
    // Three different values lie in the path, followed by an undecided cell. The marked start cell
    // steps on to undecided, and clearing applies to painted and marked cells alike.
    setCellInGroup(cellAt(3, 0), 0);
    setCellInGroup(cellAt(3, 1), 1);
    setCellInGroup(cellAt(3, 2), 0);
    drag({{3, 0}, {3, 1}, {3, 2}, {3, 3}});
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(value(3, col), -1) << col;
    // One undo must bring back each cell's own former value, not a common one.
    undo();
    EXPECT_EQ(value(3, 0), 0);
    EXPECT_EQ(value(3, 1), 1);
    EXPECT_EQ(value(3, 2), 0);
    EXPECT_EQ(value(3, 3), -1);
}

TEST_F(QVDapploGuiBoardPaintingTest, DragFromAPaintedCellMarksUndecidedAndPaintedCellsOnly)
{
    showWith(false);
    // The painted start cell steps on to marked. Cell (3, 1) holds the start cell's former value
    // and (3, 3) is undecided, so both take the mark; (3, 2) is marked already.
    setCellInGroup(cellAt(3, 0), 1);
    setCellInGroup(cellAt(3, 1), 1);
    setCellInGroup(cellAt(3, 2), 0);
    drag({{3, 0}, {3, 1}, {3, 2}, {3, 3}});
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(value(3, col), 0) << col;
}

TEST_F(QVDapploGuiBoardPaintingTest, DragThatSolvesTheBoardClosesItsGroupAndFreesTheNextGesture)
{
    showWith(false);
    // Row 2 is painted throughout in the solution. Painting (2, 0) leaves one cell open, and the
    // step onto (2, 1) solves the board in the middle of the drag.
    solveAllBut({{2, 0}, {2, 1}});
    drag({{2, 0}, {2, 1}});
    EXPECT_TRUE(model->getIsSolved());
    // The recognition calls no end on a solved board: nothing may stay open.
    EXPECT_FALSE(model->getIsInGroupUpdate());
    EXPECT_FALSE(view->isMultiTapActive);
    // The restart takes the board out of its solved state. The tap that follows shows that nothing
    // left from the interrupted drag blocks a new gesture.
    post(NOTIFY_ACTION_RESTART);
    tap(1, 1);
    EXPECT_EQ(value(1, 1), 1);
}

// --- long presses

TEST_F(QVDapploGuiBoardPaintingTest, LongPressInFingerModeMarksOrSwitchesToPanning)
{
    // With Settings-AltLongPress on, a press takes two steps, -1 to 1 to 0. With it off, the press
    // changes no cell and turns on panning with one finger until the gesture ends.
    struct Row {
        const char* name;
        bool altLongPress;
        int valueAfter;
        bool oneFingerPan;
    };
    const Row rows[] = {
        {"two steps on", true, 0, false},
        {"panning", false, -1, true},
    };
    showWith(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTION_RESTART);
        // The view is already shown, so the setting is changed through setSetting, which the
        // running view follows, and not just stored for the next opening.
        setSetting("Settings-AltLongPress", row.altLongPress);
        engine::Point at = centreOf(1, 1);
        view->handleBeginGesture(at);
        view->isGestureActive = view->handlePressGesture(at);
        EXPECT_EQ(value(1, 1), row.valueAfter);
        EXPECT_EQ(view->isOneFingerPan, row.oneFingerPan);
        view->handleEndGesture(at);
        view->isGestureActive = false;
        EXPECT_FALSE(view->isOneFingerPan);
        EXPECT_FALSE(view->isMultiTapActive);
        EXPECT_FALSE(model->getIsInGroupUpdate());
        // Both steps are one history group.
        EXPECT_EQ(model->hasUndo(), row.valueAfter != -1);
        // In the panning row the history is empty at this point, and the undo must leave the cell
        // undecided. In the other row it takes back both steps of the press together.
        undo();
        EXPECT_EQ(value(1, 1), -1);
        EXPECT_FALSE(model->hasUndo());
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, LongPressThenDragPaintsTheLongPressValue)
{
    showWith(false);
    engine::Point start = centreOf(3, 0);
    view->handleBeginGesture(start);
    // The press leaves (3, 0) marked and its history group open. The moves that follow carry the
    // mark on, not the painted value that was passed on the way.
    view->isGestureActive = view->handlePressGesture(start);
    ASSERT_TRUE(view->isGestureActive);
    for (int col = 1; col < 3; ++col) {
        view->detectedDragGesture(centreOf(3, col));
        view->handleDragGesture(centreOf(3, col));
    }
    view->handleEndGesture(centreOf(3, 2));
    EXPECT_EQ(value(3, 0), 0);
    EXPECT_EQ(value(3, 1), 0);
    EXPECT_EQ(value(3, 2), 0);
    // Press and drag form a single group, so one undo clears the three cells.
    undo();
    EXPECT_EQ(value(3, 0), -1);
    EXPECT_EQ(value(3, 1), -1);
    EXPECT_EQ(value(3, 2), -1);
}

TEST_F(QVDapploGuiBoardPaintingTest, GestureWhoseStepSolvesTheBoardEndsThere)
{
    // The last undecided cell; a long press moves it through painted to
    // marked, a drag start taps it once.
    struct Row {
        // The two long press rows differ in the solution of the open cell. Cell (2, 2) is solved
        // by painted, so the second step must not follow, or the cell would end at 0. Cell (1, 0)
        // is solved by marked, so the first step to 1 is not enough.
        const char* name;
        int row, col;
        bool longPress;
        int solvedWith;
    };
    const Row rows[] = {
        {"long press, solved by its first step", 2, 2, true, 1},
        {"long press, solved by its second step", 1, 0, true, 0},
        {"drag start, solved by its tap", 2, 2, false, 1},
    };
    showWith(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTION_RESTART);
        solveAllBut({{row.row, row.col}});
        engine::Point at = centreOf(row.row, row.col);
        view->isGestureActive = view->handleBeginGesture(at);
        if (row.longPress) {
            view->isGestureActive = view->handlePressGesture(at);
        } else {
            // The move aims at the right neighbour, which already has its solution value. The
            // board is solved by the tap on the start cell, before the drag could reach any other
            // cell.
            view->detectedDragGesture(centreOf(row.row, row.col + 1));
            view->handleDragGesture(centreOf(row.row, row.col + 1));
        }
        // The finger lifts on a solved board, which calls no end.
        view->isGestureActive = false;
        // Still solved at the end means that no further step was applied after the one that solved
        // the board.
        EXPECT_TRUE(model->getIsSolved());
        EXPECT_EQ(value(row.row, row.col), row.solvedWith);
        EXPECT_FALSE(model->getIsInGroupUpdate());
        EXPECT_FALSE(view->isMultiTapActive);
        EXPECT_FALSE(view->isTouchPending);
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, LongPressWithThePrecisionCursorTapsAndOpensADrag)
{
    showWith(true);
    engine::Point at = centreOf(3, 0);
    // Setting the position alone only moves the node. The refresh with a zero offset makes the
    // view take over the cell under the cursor without moving it any further.
    view->getCursor()->setPosition(at);
    view->refreshCursorLocation(engine::Point());
    view->isGestureActive = view->handlePressGesture(at);
    ASSERT_TRUE(view->isGestureActive);
    auto* cursor = dynamic_cast<QVDapploSquareCursor*>(view->getCursor());
    ASSERT_NE(cursor, nullptr);
    // While the drag is open, the cursor shows its centre in place of its frame. The frame has to
    // be back once the gesture has ended.
    EXPECT_FALSE(cursor->getShowFrame());
    EXPECT_TRUE(cursor->getShowCenter());
    EXPECT_TRUE(cursor->getCenterMode2());
    // With the precision cursor a long press is a single step, so the cell is painted here,
    // whereas in finger mode the same press would leave it marked.
    EXPECT_EQ(value(3, 0), 1);
    // The group stays open from the press to the end of the gesture, which is what joins both
    // cells into one undo step.
    EXPECT_TRUE(model->getIsInGroupUpdate());
    view->getCursor()->setPosition(centreOf(3, 1));
    view->refreshCursorLocation(engine::Point());
    view->handleDragGesture(centreOf(3, 1));
    view->handleEndGesture(centreOf(3, 1));
    view->isGestureActive = false;
    EXPECT_EQ(value(3, 1), 1);
    EXPECT_TRUE(cursor->getShowFrame());
    EXPECT_FALSE(model->getIsInGroupUpdate());
    undo();
    EXPECT_EQ(value(3, 0), -1);
    EXPECT_EQ(value(3, 1), -1);
}

// --- smart fill

TEST_F(QVDapploGuiBoardPaintingTest, SmartFillPaintsWhenMoreThanHalfOfTheRestMustBePaintedElseMarks)
{
    // The clue 4 at (0, 2): its block is (0, 1) to (1, 3), six cells.
    struct Row {
        // The fill paints when the undecided cells number less than twice the paint still missing.
        // In the first row 4 - 1 = 3 are missing and 4 < 6, so it paints. In the second 4 - 2 = 2
        // are missing and 4 < 4 is false, so an exact half is marked.
        const char* name;
        std::vector<std::pair<int, int>> painted;
        std::vector<std::pair<int, int>> marked;
        int expected;
    };
    const Row rows[] = {
        {"one painted, four undecided: 4 < 2 x 3", {{0, 2}}, {{0, 1}}, 1},
        {"two painted, four undecided: 4 >= 2 x 2", {{0, 2}, {1, 2}}, {}, 0},
    };
    storeSetting("Settings-SmartFill", true);
    showWith(false);
    ASSERT_TRUE(view->getIsSmartFill());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTION_RESTART);
        for (const auto& [r, c] : row.painted)
            setCellInGroup(cellAt(r, c), 1);
        for (const auto& [r, c] : row.marked)
            setCellInGroup(cellAt(r, c), 0);
        // The undecided cells are collected before the tap, because afterwards they can no longer
        // be told from those set up by the row. The clue sits on the top edge, so its block has
        // two rows instead of three.
        std::vector<int> undecided;
        for (int r = 0; r <= 1; ++r)
            for (int c = 1; c <= 3; ++c)
                if (value(r, c) == -1)
                    undecided.push_back(cellAt(r, c));
        ASSERT_EQ(undecided.size(), 4u);
        tap(0, 2);
        for (int cell : undecided)
            EXPECT_EQ(model->getCellCurrent(cell), row.expected) << cell;
        // The fill changes several cells, yet the selection has to end on the tapped clue and not
        // on a cell that was filled.
        EXPECT_EQ(model->getSelectedCellIndex(), cellAt(0, 2));
        EXPECT_EQ(model->getCellIndex(model->getUserSelectedCell()), cellAt(0, 2));
        // The fill is one undo step.
        undo();
        for (int cell : undecided)
            EXPECT_EQ(model->getCellCurrent(cell), -1) << cell;
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, SmartFillTapOnACellWithoutClueChangesNothing)
{
    // Cell (1, 1) carries no clue, so there is no block to fill. The tap must not fall back to the
    // normal cycle and paint the cell either.
    storeSetting("Settings-SmartFill", true);
    showWith(false);
    tap(1, 1);
    for (int i = 0; i < model->getCellsCount(); ++i)
        EXPECT_EQ(model->getCellCurrent(i), -1) << i;
    EXPECT_FALSE(model->hasUndo());
}

TEST_F(QVDapploGuiBoardPaintingTest, SmartFillEndsATapCycleOnItsClue)
{
    showWith(false);
    tap(0, 2); // the clue cell painted: a cycle open on it
    // Smart fill is switched on while the cycle is open. The fill paints the block around the
    // clue, and the cell tapped before is part of that block.
    setSetting("Settings-SmartFill", true);
    tap(0, 2); // one painted, five undecided: 5 < 6, all painted
    EXPECT_EQ(value(1, 1), 1);
    setSetting("Settings-SmartFill", false);
    tap(0, 2); // a new cycle: painted becomes marked
    EXPECT_EQ(value(0, 2), 0);
    // The neighbours keep the paint from the fill. Had the last tap reopened the earlier group, it
    // would have reached into the fill as well.
    EXPECT_EQ(value(1, 1), 1);
    EXPECT_EQ(value(0, 1), 1);
}

// --- touch highlight

TEST_F(QVDapploGuiBoardPaintingTest, TouchedCellsFlashAndFadeBackAfterTheFingerLifts)
{
    // The first handler counts requests to pause the frames, the second requests to run them. They
    // are installed before the view is shown.
    int plays = 0, pauses = 0;
    QVGenGuiBoard::setDirectorHandlers([&] { ++pauses; }, [&] { ++plays; });
    showWith(false);
    int cell = cellAt(1, 1);
    engine::Point at = centreOf(1, 1);
    // The end is held back on purpose: between tap and end the finger is still down, and the
    // highlight must stay at full strength.
    view->handleBeginGesture(at);
    view->handleTapGesture(at);
    QVDapploSquareCursor* frame = view->getDragFrame(cell);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->getColor(), (engine::Color3B{255, 0, 255}));
    EXPECT_EQ(view->getCellSquare(cell)->getColor(), (engine::Color3B{255, 0, 255}));
    EXPECT_TRUE(view->animatedCells->containsValue(cell));
    // Counts are taken just before the finger lifts, so the differences below cover the fade
    // alone.
    int playsBefore = plays, pausesBefore = pauses;
    // Ending the gesture starts the fade for the collected cells and empties the collection, so a
    // later gesture does not flash them again.
    view->handleEndGesture(at);
    EXPECT_EQ(view->animatedCells->count(), 0);
    // At 60 frames a second this is 1.25 s, longer than the slowest fade of one second.
    runFrames(75);
    EXPECT_FALSE(frame->isVisible());
    // The frame is hidden but has its full opacity back, ready to be shown again at the next
    // touch. The square returns to the colour of a painted cell, which the tap has made it.
    EXPECT_EQ(frame->getOpacity(), 255);
    EXPECT_EQ(view->getCellSquare(cell)->getColor(), view->paletteColor(1));
    // Every animation asked for frames and gave them back at its end.
    EXPECT_EQ(plays - playsBefore, 2);
    EXPECT_EQ(pauses - pausesBefore, plays - playsBefore);
}

TEST_F(QVDapploGuiBoardPaintingTest, TouchFrameFadesInHalfASecondAfterPaintingAndInASecondAfterClearing)
{
    // The start value decides the kind of step: a tap paints from -1, marks from 1 and clears from
    // 0.
    struct Row {
        const char* name;
        int start;
        bool visibleAfterSixTenths;
    };
    const Row rows[] = {
        {"painting", -1, false},
        {"marking", 1, false},
        {"clearing", 0, true},
    };
    showWith(false);
    // The two checks are placed around the fade times. At 0.6 s a fade of half a second is over
    // while one of a second still shows; at 1.1 s both are over.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTION_RESTART);
        if (row.start != -1)
            setCellInGroup(cellAt(2, 1), row.start);
        tap(2, 1);
        QVDapploSquareCursor* frame = view->getDragFrame(cellAt(2, 1));
        ASSERT_NE(frame, nullptr);
        runFrames(36); // 0.6 s
        EXPECT_EQ(frame->isVisible(), row.visibleAfterSixTenths);
        runFrames(30); // 1.1 s
        EXPECT_FALSE(frame->isVisible());
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, HighlightIgnoresCellsOutsideTheBoardAndASolvedBoard)
{
    showWith(false);
    // The valid indexes run from 0 to 24, so 25 is the first one past the end. The others stand
    // for a negative and a very large index.
    for (int cell : {-1, 25, 1 << 30}) {
        SCOPED_TRACE(cell);
        view->addDragDisplayForCell(cell, true, true);
        EXPECT_EQ(view->animatedCells->count(), 0);
    }
    // Puts a bad index straight into the set, past the check made when a cell is added. The
    // animation has to skip it and still leave the set empty.
    view->animatedCells->addValue(1000);
    view->animateDragIndexes();
    EXPECT_EQ(view->animatedCells->count(), 0);
    // Cell 0 is a valid index, so the solved board is the one reason left for refusing the
    // highlight.
    solveBySetting();
    view->addDragDisplayForCell(0, true, true);
    EXPECT_EQ(view->animatedCells->count(), 0);
}

TEST_F(QVDapploGuiBoardPaintingTest, SmartFillHighlightsTheClueBlockAndTintsTheChangedCells)
{
    storeSetting("Settings-SmartFill", true);
    showWith(false);
    tap(3, 0); // no clue: nothing changes, nothing flashes
    EXPECT_EQ(view->animatedCells->count(), 0);
    // In the corner the block shrinks to four cells. The clue 0 leaves nothing to paint, and 4 < 0
    // is false, so all four are marked.
    engine::Point at = centreOf(4, 0); // the 0 in the corner
    view->handleBeginGesture(at);
    view->handleTapGesture(at);
    QVDapploSquareCursor* frame = view->getDragFrame(cellAt(4, 0));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    for (int cell : {cellAt(3, 0), cellAt(3, 1), cellAt(4, 0), cellAt(4, 1)}) {
        EXPECT_EQ(model->getCellCurrent(cell), 0) << cell;
        EXPECT_TRUE(view->animatedCells->containsValue(cell)) << cell;
    }
    view->handleEndGesture(at);
}

// --- cursor

TEST_F(QVDapploGuiBoardPaintingTest, FingerModeCursorFollowsTheFingerInsteadOfTheBoardCorner)
{
    showWith(false);
    // In finger mode the bounds are an empty rectangle at the origin. Holding the cursor inside
    // them would pin it to the board's corner, so they must not be applied.
    ASSERT_EQ(view->cursorBounds, engine::Rect());
    view->handleBeginGesture(centreOf(2, 2));
    EXPECT_EQ(view->getCursor()->getPosition(), centreOf(2, 2));
    // The offset is one cell width to the right: x goes from 80 to 112, the centre of column 3.
    // Position and selection follow although the cursor itself stays hidden.
    view->refreshCursorLocation(engine::Point(32, 0));
    EXPECT_EQ(view->getCursor()->getPosition(), centreOf(2, 3));
    EXPECT_EQ(model->getSelectedCellIndex(), cellAt(2, 3));
    EXPECT_FALSE(view->getCursor()->isVisible());
}

TEST_F(QVDapploGuiBoardPaintingTest, SnapCursorPutsTheCursorOnTheCentreOfItsCell)
{
    showWith(true);
    // The point (70, 40) lies in column 70 / 32 = 2 and in the second row from the bottom, which
    // is row 3. Snapping moves it to that cell's centre at (80, 48).
    view->getCursor()->setPosition(engine::Point(70, 40));
    view->snapCursor();
    EXPECT_EQ(view->getCursor()->getPosition(), centreOf(3, 2));
    auto* cursor = dynamic_cast<QVDapploSquareCursor*>(view->getCursor());
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->getShowCenter());
}

TEST_F(QVDapploGuiBoardPaintingTest, CursorTapOffTheWindowOnlyBringsTheCursorBackOntoTheNearestWholeCell)
{
    showWith(true);
    view->getCursor()->setPosition(centreOf(2, 0));
    view->refreshCursorLocation(engine::Point());
    // The board slides left under the cursor: the centre of (2, 0) leaves
    // the window (2.75 points a board unit).
    view->setPosition(view->getPosition() + engine::Point(-100, 0));
    // A shift of 100 points is about 36 board units, a little more than one cell. The test relies
    // on the cursor really being off the window, so this is asserted first.
    ASSERT_FALSE(view->getCursor()->testCurrentPosition());
    // The tap is used up by bringing the cursor back: it returns false and paints nothing, which
    // the empty history confirms at the end.
    EXPECT_FALSE(view->handleTapGesture(view->getCursor()->getPosition()));
    // The window stops it short of (2, 0); it goes on to the next cell in,
    // on the same row.
    engine::Point at = view->getCursor()->getPosition();
    // The position has passed through window and board coordinates, so it is compared with a small
    // tolerance instead of exactly.
    EXPECT_NEAR(at.x, centreOf(2, 1).x, 1e-3);
    EXPECT_NEAR(at.y, centreOf(2, 1).y, 1e-3);
    EXPECT_TRUE(view->getCursor()->testCurrentPosition());
    EXPECT_EQ(model->getSelectedCellIndex(), cellAt(2, 1));
    EXPECT_FALSE(model->hasUndo());
}

TEST_F(QVDapploGuiBoardPaintingTest, MaskingClipsOnlyTheSmartFillCursorNearTheEdge)
{
    // The smart fill cursor spans three by three cells. On an edge row or column it reaches past
    // the board and is clipped; at (1, 3) it covers rows 0 to 2 and columns 2 to 4 and just fits.
    // In finger mode with smart fill the clipping is on even in the middle.
    struct Row {
        const char* name;
        bool precisionCursor;
        bool smartFill;
        int row, col;
        bool clipped;
    };
    const Row rows[] = {
        {"no smart fill, cursor in the corner", true, false, 0, 0, false},
        {"no smart fill, finger", false, false, 2, 2, false},
        {"smart fill, finger in the middle", false, true, 2, 2, true},
        {"smart fill, cursor in the middle", true, true, 2, 2, false},
        {"smart fill, cursor on the top row", true, true, 0, 2, true},
        {"smart fill, cursor on the left column", true, true, 2, 0, true},
        {"smart fill, cursor on the bottom row", true, true, 4, 2, true},
        {"smart fill, cursor on the right column", true, true, 2, 4, true},
        {"smart fill, cursor one ring in", true, true, 1, 3, false},
    };
    showWith(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Smart fill is stored first and the cursor mode set second, so the view has both new
        // values when the second call reaches it.
        storeSetting("Settings-SmartFill", row.smartFill);
        setSetting("Settings-PrecisionCursor", row.precisionCursor);
        view->getCursor()->setPosition(centreOf(row.row, row.col));
        view->refreshCursorLocation(engine::Point());
        EXPECT_EQ(view->getMaskingNode()->getIsEnabled(), row.clipped);
        // Snapping moves the cursor within its cell at most, so it must not switch the clipping.
        view->snapCursor();
        EXPECT_EQ(view->getMaskingNode()->getIsEnabled(), row.clipped);
    }
}

// The side of the square through the cursor's four corners.
float cursorSide(const QVDapploSquareCursor& cursor)
{
    // Measures the spread of the x values, so it does not depend on the order of the corners. It
    // holds for a square whose sides run along the axes.
    float low = cursor.getCorners()[0].x, high = low;
    for (int i = 1; i < 4; ++i) {
        low = std::min(low, cursor.getCorners()[i].x);
        high = std::max(high, cursor.getCorners()[i].x);
    }
    return high - low;
}

TEST_F(QVDapploGuiBoardPaintingTest, CursorCoversTheClueBlockWithSmartFill)
{
    showWith(true);
    auto* cursor = dynamic_cast<QVDapploSquareCursor*>(view->getCursor());
    ASSERT_NE(cursor, nullptr);
    // 32 is one cell, 96 the three cells across a clue's block. The same cursor object changes its
    // size with the setting, so the pointer stays in use throughout.
    EXPECT_EQ(cursorSide(*cursor), 32);
    setSetting("Settings-SmartFill", true);
    EXPECT_EQ(cursorSide(*cursor), 96);
    setSetting("Settings-SmartFill", false);
    EXPECT_EQ(cursorSide(*cursor), 32);
}

// --- the host's actions

TEST_F(QVDapploGuiBoardPaintingTest, UndoAndRedoActionsEndTheTapCycle)
{
    showWith(false);
    tap(1, 1);
    tap(1, 1);
    EXPECT_TRUE(view->getIsTapCycleOpen());
    undo();
    EXPECT_FALSE(view->getIsTapCycleOpen());
    EXPECT_EQ(value(1, 1), -1);
    // The cell was undecided again after the undo, so this tap opens a new cycle. It gives the
    // redo action below a cycle to close.
    tap(1, 1);
    EXPECT_EQ(value(1, 1), 1);
    post(NOTIFY_ACTION_REDO);
    EXPECT_FALSE(view->getIsTapCycleOpen());
}

TEST_F(QVDapploGuiBoardPaintingTest, SmartFillActionAppliesTheSettingAndEndsTheHintAndTheCheckDisplay)
{
    struct Row {
        const char* name;
        bool showHint;
    };
    const Row rows[] = {{"a check display", false}, {"a move hint", true}};
    showWith(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTION_RESTART);
        // Smart fill is switched off again at the start of each row, so that the later action is a
        // real change in the second row as well.
        storeSetting("Settings-SmartFill", false);
        post(NOTIFY_ACTION_SMART_FILL);
        if (row.showHint) {
            // A hint must exist before the assistant can show one; a negative category would make
            // the rest of the row meaningless.
            ASSERT_GE(model->getNextMoveHintCategory(), 0);
            post(NOTIFY_ACTION_SHOW_ASSISTANT);
            ASSERT_TRUE(view->isMoveHintShown());
        } else {
            setCellInGroup(cellAt(0, 0), 1); // wrong: the solution marks it
            post(NOTIFY_ACTION_CHECK_PUZZLE);
            ASSERT_EQ(view->getShownErrorsCount(), 1);
        }
        // The host stores the setting, then posts "smartCursor".
        storeSetting("Settings-SmartFill", true);
        post(NOTIFY_ACTION_SMART_FILL);
        // Both displays are checked in both rows, whichever of them was shown before.
        EXPECT_TRUE(view->getIsSmartFill());
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_EQ(view->getShownErrorsCount(), 0);
    }
}

TEST_F(QVDapploGuiBoardPaintingTest, RestartClearsTheBoardAndAutoFillCompletesTheCluesAgain)
{
    storeSetting("Settings-AutoFill", true);
    showWith(false);
    // The blocks of the two 0 clues in the bottom corners, four cells each. Nothing may be painted
    // there, so auto-fill marks them as soon as the board is shown, before any touch.
    const int corners[] = {cellAt(3, 0), cellAt(3, 1), cellAt(4, 0), cellAt(4, 1),
                           cellAt(3, 3), cellAt(3, 4), cellAt(4, 3), cellAt(4, 4)};
    for (int cell : corners)
        ASSERT_EQ(model->getCellCurrent(cell), 0) << cell;
    // One tap paints a free cell, the other moves an auto-filled cell on from its mark. After the
    // restart the first must be undecided and the second marked again.
    tap(1, 1);
    tap(3, 0);
    // The host clears the board, then posts "restart".
    model->clear();
    post(NOTIFY_ACTION_RESTART);
    EXPECT_EQ(value(1, 1), -1);
    for (int cell : corners)
        EXPECT_EQ(model->getCellCurrent(cell), 0) << cell;
    EXPECT_TRUE(view->isAutoFill);
    EXPECT_FALSE(view->getIsTapCycleOpen());
}

TEST_F(QVDapploGuiBoardPaintingTest, RestartWithoutAutoFillLeavesAnEmptyBoard)
{
    showWith(false);
    tap(1, 1);
    // Here the action is posted without clearing the model first, and the board and its history
    // still have to come out empty.
    post(NOTIFY_ACTION_RESTART);
    for (int i = 0; i < model->getCellsCount(); ++i)
        EXPECT_EQ(model->getCellCurrent(i), -1) << i;
    EXPECT_FALSE(model->hasUndo());
}

// --- real touches through the engine's dispatcher

class QVDapploGuiBoardPaintingTouchTest : public QVDapploGuiBoardPaintingTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a setting is stored. The override replaces its
        // SetUp, so without this call none of its preparation would run.
        QVDapploGuiBoardPaintingTest::SetUp();
        // The touch that would show the cursor tip does nothing else.
        storeSetting("CursorTipWasShown", true);
    }

    // The view location (pixels, y down) of a board point.
    engine::Point viewOf(engine::Point board) const
    {
        // The conversion uses the view's position at the moment of the call. A point worked out
        // before the board scrolls would no longer lie on the same cell afterwards.
        return engine::Director::shared().convertToUI(view->convertToWorldSpace(board));
    }
    // The finger has touch id 1 in down, move and up, so they describe one and the same touch. No
    // time passes here; a long press is made by advancing the clock afterwards.
    void down(engine::Point board) { engine::TouchDispatcher::shared().touchBegan(1, viewOf(board)); }
    void move(engine::Point board)
    {
        // Time passes before each event, as with a real finger. A down followed directly by an up
        // lasts 0.02 s, far less than the 0.35 s the tests use for a long press.
        clock.advance(0.02);
        engine::TouchDispatcher::shared().touchMoved(1, viewOf(board));
    }
    void up(engine::Point board)
    {
        clock.advance(0.02);
        engine::TouchDispatcher::shared().touchEnded(1, viewOf(board));
    }
    // A finger sliding from one board point to another in steps of a
    // quarter cell.
    void slide(engine::Point from, engine::Point to)
    {
        // From (1, 0) to (1, 3) the way is 96 units and makes 12 moves. The last move lands
        // exactly on the target. A way shorter than 8 units gives no move at all, and the finger
        // must already be down.
        engine::Point way = to - from;
        int steps = static_cast<int>(way.length() / 8);
        for (int i = 1; i <= steps; ++i)
            move(from + way * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    void placeCursor(int row, int col)
    {
        view->getCursor()->setPosition(centreOf(row, col));
        view->refreshCursorLocation(engine::Point());
    }

    // Time stands still unless a test advances it. A long press therefore takes two parts:
    // advancing the clock past the press time, and running frames so that the engine notices it.
    engine::ManualClock clock;
};

TEST_F(QVDapploGuiBoardPaintingTouchTest, FingerTapsCycleTheCellUnderTheFinger)
{
    showWith(false);
    const int expected[] = {1, 0, -1};
    for (int after : expected) {
        down(centreOf(1, 1));
        up(centreOf(1, 1));
        EXPECT_EQ(value(1, 1), after);
    }
    // The three taps made one full cycle, so its group has vanished from the history, just as when
    // the handlers are called directly.
    EXPECT_FALSE(model->hasUndo());
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, FingerDragPaintsTheCellsItCrossesAsOneUndoStep)
{
    showWith(false);
    setCellInGroup(cellAt(1, 2), 0);
    down(centreOf(1, 0));
    slide(centreOf(1, 0), centreOf(1, 3));
    up(centreOf(1, 3));
    EXPECT_EQ(value(1, 0), 1);
    EXPECT_EQ(value(1, 1), 1);
    EXPECT_EQ(value(1, 2), 0);
    EXPECT_EQ(value(1, 3), 1);
    // Nothing else on the board: the drag followed the finger.
    EXPECT_EQ(value(4, 0), -1);
    EXPECT_EQ(value(1, 4), -1);
    EXPECT_FALSE(model->getIsInGroupUpdate());
    undo();
    EXPECT_EQ(value(1, 0), -1);
    EXPECT_EQ(value(1, 1), -1);
    EXPECT_EQ(value(1, 3), -1);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, CursorTapActsAtTheCursorWhereverTheFingerIs)
{
    showWith(true);
    // Finger and cursor are put on different cells, so that a paint at the finger's place would
    // show up at (4, 4).
    placeCursor(2, 1);
    down(centreOf(4, 4));
    up(centreOf(4, 4));
    EXPECT_EQ(value(2, 1), 1);
    EXPECT_EQ(value(4, 4), -1);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, CursorLongPressThenMovePaintsUnderTheCursor)
{
    showWith(true);
    placeCursor(3, 0);
    // The finger goes down in the top row while the cursor stays in row 3. Cell (0, 2) is checked
    // at the end to show that nothing was painted under the finger.
    engine::Point finger = centreOf(0, 2);
    down(finger);
    clock.advance(0.35);
    runFrames(30);
    EXPECT_EQ(value(3, 0), 1);
    // The cursor moves by the finger's motion, not to the finger.
    slide(finger, finger + engine::Point(72, 0));
    up(finger + engine::Point(72, 0));
    // The finger moved 72 units, so the cursor went from x = 16 to 88, which is in column 2. Three
    // cells are painted: the one pressed and the two entered.
    EXPECT_EQ(value(3, 0), 1);
    EXPECT_EQ(value(3, 1), 1);
    EXPECT_EQ(value(3, 2), 1);
    EXPECT_EQ(value(0, 2), -1);
    EXPECT_FALSE(model->getIsInGroupUpdate());
    undo();
    EXPECT_EQ(value(3, 0), -1);
    EXPECT_EQ(value(3, 1), -1);
    EXPECT_EQ(value(3, 2), -1);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, TheFirstCursorDragAfterOpeningStartsFromTheCursorCellsValue)
{
    // The board opens with the cursor on the middle cell (2, 2), painted
    // like its right neighbour. The first gesture is a long press there and
    // a move two cells right: the press marks (2, 2), and the drag marks
    // what still holds the start cell's value (painted) or is undecided,
    // as every later such gesture does.
    open();
    // Both cells are set after opening but before the view is shown, so the view meets a painted
    // cell under its cursor from the very start.
    setCell(cellAt(2, 2), 1);
    setCell(cellAt(2, 3), 1);
    showWith(true);
    // Confirms that the cursor opens in column 2 without being placed by the test. Placing it
    // would refresh the start cell and hide what is being tested.
    ASSERT_EQ(view->getCursorPositionAt(view->getCursor()->getPosition())->getCol(), 2);
    engine::Point finger = centreOf(0, 2);
    down(finger);
    clock.advance(0.35);
    runFrames(30);
    EXPECT_EQ(value(2, 2), 0);
    // The cursor moves from x = 80 to 152, from column 2 into column 4, and crosses the painted
    // neighbour on the way.
    slide(finger, finger + engine::Point(72, 0));
    up(finger + engine::Point(72, 0));
    EXPECT_EQ(value(2, 3), 0) << "the painted neighbour takes the drag's value";
    EXPECT_EQ(value(2, 4), 0);
    undo();
    EXPECT_EQ(value(2, 2), 1);
    EXPECT_EQ(value(2, 3), 1);
    EXPECT_EQ(value(2, 4), -1);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, ALongPressOrDragOnlyEndsAShownHintOrTheCheckDisplay)
{
    // Like a tap, a long press or a drag first takes away a move hint or a
    // check display; that is all the gesture does. The gestures start on
    // (1, 0) or, with the precision cursor, with the cursor there; (1, 2)
    // is painted (rightly) in the way of the drags.
    enum class Shown { Hint, Check };
    enum class Gesture { Drag, QuickShortDrag, LongPress, LongPressAndDrag };
    struct Row {
        const char* name;
        bool precisionCursor;
        Shown shown;
        Gesture gesture;
    };
    const Row rows[] = {
        {"finger drag over a hint", false, Shown::Hint, Gesture::Drag},
        // The finger leaves the tap-candidate radius but lifts within the
        // tap radius: a drag start and then a tap.
        {"finger drag lifted as a tap, over a hint", false, Shown::Hint, Gesture::QuickShortDrag},
        {"finger long press over a hint", false, Shown::Hint, Gesture::LongPress},
        {"finger long press and drag over a hint", false, Shown::Hint, Gesture::LongPressAndDrag},
        {"cursor long press over a hint", true, Shown::Hint, Gesture::LongPress},
        {"cursor long press and drag over a hint", true, Shown::Hint, Gesture::LongPressAndDrag},
        {"finger drag over the check display", false, Shown::Check, Gesture::Drag},
        {"finger drag lifted as a tap, over the check display", false, Shown::Check, Gesture::QuickShortDrag},
        {"finger long press over the check display", false, Shown::Check, Gesture::LongPress},
        {"finger long press and drag over the check display", false, Shown::Check, Gesture::LongPressAndDrag},
        {"cursor long press over the check display", true, Shown::Check, Gesture::LongPress},
        {"cursor long press and drag over the check display", true, Shown::Check, Gesture::LongPressAndDrag},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        open();
        // Painted before the view is shown, so the drag path holds a cell whose change would be
        // noticed in the comparison below.
        setCell(cellAt(1, 2), 1);
        if (row.shown == Shown::Check)
            setCell(cellAt(0, 0), 1); // its solution is unpainted
        showWith(row.precisionCursor);
        if (row.shown == Shown::Hint) {
            model->getNextMoveHintCategory();
            post(NOTIFY_ACTION_SHOW_ASSISTANT);
            ASSERT_TRUE(view->isMoveHintShown());
            // None of the cells on the drag path may belong to the hint, so that the gesture
            // starts and moves on ordinary cells.
            for (int col = 0; col < 4; ++col)
                ASSERT_EQ(std::count(view->getMoveHintCells().begin(), view->getMoveHintCells().end(), cellAt(1, col)),
                          0);
            runFrames(30); // the scroll to the hint ends; touches are taken again
        } else {
            post(NOTIFY_ACTION_CHECK_PUZZLE);
            ASSERT_EQ(view->getShownErrorsCount(), 1);
        }
        // Remembers whether there was an undo step rather than assuming there was none, since the
        // setup of a row changes cells too.
        bool historyBefore = model->hasUndo();
        std::vector<int> before;
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            before.push_back(model->getCellCurrent(cell));

        // The finger goes down on (1, 0), or far from the cursor there.
        if (row.precisionCursor)
            placeCursor(1, 0);
        engine::Point finger = row.precisionCursor ? centreOf(4, 4) : centreOf(1, 0);
        // The direction keeps the finger over the board, which is 160 units wide. From (1, 0) it
        // goes from x = 16 to 104; from (4, 4) it goes from 144 back to 56.
        engine::Point sideways = row.precisionCursor ? engine::Point(-88, 0) : engine::Point(88, 0);
        down(finger);
        switch (row.gesture) {
        case Gesture::Drag:
            slide(finger, finger + sideways);
            up(finger + sideways);
            break;
        case Gesture::QuickShortDrag:
            // The finger ends at x = 16 + 8 = 24 and is still inside its start cell. The small
            // first move comes before the larger one that starts the drag.
            move(finger + engine::Point(1, 0));
            move(finger + engine::Point(8, 0));
            up(finger + engine::Point(8, 0));
            break;
        case Gesture::LongPress:
            clock.advance(0.35);
            runFrames(30);
            up(finger);
            break;
        case Gesture::LongPressAndDrag:
            clock.advance(0.35);
            runFrames(30);
            slide(finger, finger + sideways);
            up(finger + sideways);
            break;
        }

        // The gesture must have removed whichever display was shown, and its error marks as well,
        // while each cell and the history stay as they were.
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_EQ(view->getShownErrorsCount(), 0);
        EXPECT_EQ(view->getErrorLayer()->getChildrenCount(), 0u);
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            EXPECT_EQ(model->getCellCurrent(cell), before[static_cast<std::size_t>(cell)]) << "cell " << cell;
        EXPECT_EQ(model->hasUndo(), historyBefore);
        EXPECT_FALSE(model->getIsInGroupUpdate());

        // Nothing of the gesture is left over: the next tap paints.
        runFrames(60);
        if (row.precisionCursor)
            placeCursor(1, 1);
        // Cell (1, 1) was left undecided by the setup, so a single ordinary tap has to paint it. A
        // group or gesture still open from before would show here.
        down(centreOf(1, 1));
        up(centreOf(1, 1));
        EXPECT_EQ(value(1, 1), 1);
        // The director is shared by all rows. It is reset so that the next row starts without this
        // one's scene, and then given its frame size again.
        engine::Director::shared().reset();
        engine::Director::shared().setFrameSize({480, 800});
    }
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, AStoredCursorCellOffTheGridOpensOnTheNearestCellWhereTapsPaint)
{
    // "gui.xml" names a cell off the 5 x 5 grid. Put at the centre that
    // cell would have, the cursor would stay inside the window (below the
    // board there is room for it) but off the grid, where a tap at the
    // cursor finds no cell and does nothing. It opens on the nearest cell
    // of the grid instead.
    struct Row {
        // Row and column are brought into the range 0 to 4 independently: (6, 9) becomes (4, 4),
        // while (7, 1) keeps its column and becomes (4, 1).
        const char* name;
        int storedRow, storedCol;
        int row, col;
    };
    const Row rows[] = {
        {"just below the grid", 5, 2, 4, 2},
        {"further below", 7, 1, 4, 1},
        {"above", -1, 2, 0, 2},
        {"left", 2, -3, 2, 0},
        {"right and below", 6, 9, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        open();
        // Written between opening and showing: the puzzle's directory has to be there first, and
        // the view reads the stored cursor cell when it is shown.
        testing_support::writeWholeFile(puzzleDir() + "/gui.xml",
                                        "<gui><Cursor row=\"" + std::to_string(row.storedRow) + "\" col=\"" +
                                            std::to_string(row.storedCol) + "\"/></gui>");
        showWith(true);
        QVGenModelPosition* cell = view->getCursorPositionAt(view->getCursor()->getPosition());
        EXPECT_EQ(cell->getRow(), row.row);
        EXPECT_EQ(cell->getCol(), row.col);
        EXPECT_TRUE(view->getCursor()->isVisible());
        EXPECT_EQ(model->getSelectedCellIndex(), cellAt(row.row, row.col));
        int before = value(row.row, row.col);
        // The finger taps the middle cell, which is not the expected cursor cell in any row. A
        // changed value there can only come from a tap at the cursor.
        down(centreOf(2, 2));
        up(centreOf(2, 2));
        EXPECT_NE(value(row.row, row.col), before) << "the tap acts on that cell";
        post(NOTIFY_ACTION_RESTART);
        engine::Director::shared().reset();
        engine::Director::shared().setFrameSize({480, 800});
    }
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, FingerThatTremblesInItsCellStillLongPresses)
{
    showWith(false);
    down(centreOf(1, 1));
    // The offsets of one and two units stay well inside the cell. The touch must remain pending,
    // neither turning into a drag nor painting yet.
    move(centreOf(1, 1) + engine::Point(1, 1));
    move(centreOf(1, 1) + engine::Point(2, 1));
    EXPECT_TRUE(view->isTouchPending);
    EXPECT_EQ(value(1, 1), -1);
    clock.advance(0.35);
    runFrames(30);
    EXPECT_EQ(value(1, 1), 0);
    // Lifting after the long press must not count as a tap as well, which would take the cell on
    // from marked to undecided.
    up(centreOf(1, 1) + engine::Point(2, 1));
    EXPECT_EQ(value(1, 1), 0);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, FingerLongPressThenSlideMarksTheCellsItCrosses)
{
    showWith(false);
    // The press starts on an undecided cell, so this painted cell does not match the start value
    // and is left alone. A drag that starts on a painted cell would mark it.
    setCellInGroup(cellAt(3, 1), 1);
    down(centreOf(3, 0));
    clock.advance(0.35);
    runFrames(30);
    EXPECT_EQ(value(3, 0), 0);
    slide(centreOf(3, 0), centreOf(3, 2));
    up(centreOf(3, 2));
    // Marking takes undecided cells only: the painted one stays.
    EXPECT_EQ(value(3, 0), 0);
    EXPECT_EQ(value(3, 1), 1);
    EXPECT_EQ(value(3, 2), 0);
    // Takes back the press and the slide together. The painted cell comes from an earlier step and
    // stays.
    undo();
    EXPECT_EQ(value(3, 0), -1);
    EXPECT_EQ(value(3, 1), 1);
    EXPECT_EQ(value(3, 2), -1);
}

TEST_F(QVDapploGuiBoardPaintingTouchTest, SecondFingerEndsTheDragAsOneUndoStep)
{
    showWith(false);
    down(centreOf(1, 0));
    slide(centreOf(1, 0), centreOf(1, 2));
    ASSERT_TRUE(model->getIsInGroupUpdate());
    // The second finger touches down while the first is still dragging. The group has to close at
    // that moment, not when either finger lifts.
    engine::TouchDispatcher::shared().touchBegan(2, viewOf(centreOf(4, 4)));
    EXPECT_FALSE(model->getIsInGroupUpdate());
    engine::TouchDispatcher::shared().touchEnded(2, viewOf(centreOf(4, 4)));
    up(centreOf(1, 2));
    EXPECT_EQ(value(1, 0), 1);
    EXPECT_EQ(value(1, 1), 1);
    EXPECT_EQ(value(1, 2), 1);
    // One undo clears the drag and leaves the history empty, so neither the second finger nor the
    // late lift of the first has added a step.
    undo();
    EXPECT_EQ(value(1, 0), -1);
    EXPECT_EQ(value(1, 2), -1);
    EXPECT_FALSE(model->hasUndo());
}

} // namespace
