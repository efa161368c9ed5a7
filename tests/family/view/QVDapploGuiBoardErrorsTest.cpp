#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include "engine/base/NotificationCenter.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenModelNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using dapplo_view_testing::DapploBoardViewTest;

namespace {

// The arrow puzzle of the fixture, by row and column:
//
//   clues                 solution
//    1  .  4  .  1         0 0 1 0 0
//    .  .  .  .  .         0 1 1 1 0
//    3  .  7  .  3         1 1 1 1 1
//    .  .  .  .  .         0 0 1 0 0
//    0  .  2  .  0         0 0 1 0 0
class QVDapploGuiBoardErrorsTest : public DapploBoardViewTest {
protected:
    struct Change {
        int row, col, value;
    };

    void setCells(const std::vector<Change>& changes)
    {
        for (const Change& change : changes)
            setCell(cellAt(change.row, change.col), change.value);
    }

    // The cells that carry an error mark, ascending.
    std::vector<int> marks() const
    {
        std::vector<int> cells;
        for (const auto& child : view->getErrorLayer()->getChildren())
            cells.push_back(child->getTag());
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    std::vector<int> cells(const std::vector<std::pair<int, int>>& places) const
    {
        std::vector<int> result;
        for (auto [row, col] : places)
            result.push_back(cellAt(row, col));
        std::sort(result.begin(), result.end());
        return result;
    }

    // A tap under the finger, as the touch recognition makes it.
    void tapCell(int cell)
    {
        engine::Point centre = view->getCellCenterByIndex(cell);
        view->handleBeginGesture(centre);
        view->handleTapGesture(centre);
        view->handleEndGesture(centre);
    }
};

TEST_F(QVDapploGuiBoardErrorsTest, AutomaticDisplayMarksAWrongCellOnlyOnceItsClueIsFull)
{
    storeSetting("Settings-ShowErrors", true);
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(view->getIsShowErrors());

    // (0, 1) should stay unpainted; the 1 at (0, 0) still has undecided cells.
    setCell(cellAt(0, 1), 1);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), std::vector<int>{});

    // Deciding the rest of that block (rightly) makes the clue full and
    // wrong: only the wrong cell is marked.
    setCells({{0, 0, 0}, {1, 0, 0}});
    view->updateDirtyHints();
    EXPECT_EQ(marks(), std::vector<int>{});
    setCell(cellAt(1, 1), 1);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), cells({{0, 1}}));

    // Putting it right takes the mark away.
    setCell(cellAt(0, 1), 0);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), std::vector<int>{});
}

TEST_F(QVDapploGuiBoardErrorsTest, ACornerCellKeepsItsMarkWhileAnyOfItsCluesIsFull)
{
    // (1, 1) lies in the corner of the blocks of the 1 at (0, 0), the 4 at
    // (0, 2), the 3 at (2, 0) and the 7 at (2, 2). It is wrongly marked.
    storeSetting("Settings-ShowErrors", true);
    ASSERT_NE(show(), nullptr);
    setCells({{1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    setCells({{2, 0, 1}, {2, 1, 1}, {3, 0, 0}, {3, 1, 0}});
    view->updateDirtyHints();
    ASSERT_TRUE(model->isHintFull(cellAt(0, 0)));
    ASSERT_TRUE(model->isHintFull(cellAt(2, 0)));
    EXPECT_EQ(marks(), cells({{1, 1}}));

    // The 1 at (0, 0) opens again; the 3 at (2, 0) is still full.
    setCell(cellAt(0, 1), -1);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), cells({{1, 1}}));

    // Now no clue around it is full.
    setCell(cellAt(3, 1), -1);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), std::vector<int>{});
}

TEST_F(QVDapploGuiBoardErrorsTest, ChangesJustBeforeAHintAreMarkedOnceTheHintIsGone)
{
    // With the precision cursor the marks of a change at the cursor come
    // with the next refresh (a move of the cursor, a pan, a zoom). Here the
    // next refresh is the pan that brings a hint into view: the marks must
    // wait for the hint to go instead of being dropped.
    storeSetting("Settings-ShowErrors", true);
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(view->getIsPrecisionCursor());
    setCells({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}});
    model->setSelectedCell(1, 1);
    setCell(cellAt(1, 1), 0);
    ASSERT_TRUE(model->isHintFull(cellAt(0, 0)));
    EXPECT_EQ(marks(), std::vector<int>{});

    model->getNextMoveHintCategory();
    post(NOTIFY_ACTION_SHOW_ASSISTANT);
    ASSERT_TRUE(view->isMoveHintShown());
    view->updateDirtyHints();
    EXPECT_EQ(marks(), std::vector<int>{});

    post(NOTIFY_ACTIONS_SHOWED);
    view->updateDirtyHints();
    EXPECT_EQ(marks(), cells({{0, 1}, {1, 1}}));
}

TEST_F(QVDapploGuiBoardErrorsTest, AutomaticDisplayFollowsChangesAgainAfterADragSolvedTheBoard)
{
    // A finger drag that solves the board gets no end (a solved board takes
    // no gesture), so its touched cells are never animated back. They must
    // not hold the automatic display up for good once the board is
    // restarted and played with the precision cursor, which animates none.
    storeSetting("Settings-ShowErrors", true);
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    int first = cellAt(2, 1), last = cellAt(2, 3);
    for (int cell = 0; cell < model->getCellsCount(); ++cell)
        if (cell != first && cell != last)
            setCellInGroup(cell, model->getCellSolution(cell));
    view->isGestureActive = view->handleBeginGesture(view->getCellCenterByIndex(first));
    for (int cell : {cellAt(2, 2), last}) {
        view->detectedDragGesture(view->getCellCenterByIndex(cell));
        view->handleDragGesture(view->getCellCenterByIndex(cell));
    }
    view->isGestureActive = false;
    ASSERT_TRUE(model->getIsSolved());

    model->clear();
    post(NOTIFY_ACTION_RESTART);
    setSetting("Settings-PrecisionCursor", true);
    setCells({{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}});
    view->updateDirtyHints();
    EXPECT_EQ(marks(), cells({{0, 1}}));
}

TEST_F(QVDapploGuiBoardErrorsTest, CheckMarksEveryWrongDecidedCellAndNoUndecidedOne)
{
    ASSERT_NE(show(), nullptr);
    setCells({
        {0, 1, 1}, // painted, should be unpainted: wrong
        {0, 2, 0}, // marked, should be painted: wrong
        {2, 2, 1}, // painted rightly
        {3, 0, 0}, // marked rightly
    });
    // (1, 1) should be painted and stays undecided: no mark.

    std::vector<bool> pausedStates;
    engine::NotificationCenter::shared().addObserver(this, NOTIFY_PAUSE_CHANGED, [&](engine::Ref*) {
        pausedStates.push_back(QVGenPuzzle::mainPuzzle()->getPlayTimePaused());
    });
    post(NOTIFY_ACTION_CHECK_PUZZLE);
    engine::NotificationCenter::shared().removeAllObservers(this);

    EXPECT_EQ(view->getShownErrorsCount(), 2);
    EXPECT_EQ(marks(), cells({{0, 1}, {0, 2}}));
    // The clock was stopped for the check and runs on: the board is not solved.
    EXPECT_EQ(pausedStates, (std::vector<bool>{true, false}));

    // A mark is a red X across its cell, tagged with the cell.
    auto* mark = dynamic_cast<QVDapploZeroXNode*>(view->getErrorLayer()->getChildByTag(cellAt(0, 2)));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(mark->getFrame().size, (engine::Size{32, 32}));
    EXPECT_EQ(mark->getLineWidth(), 5);
    EXPECT_EQ(mark->getInset(), 3);
    EXPECT_EQ(mark->getAnchorPoint(), (engine::Point{0, 0}));
    EXPECT_EQ(mark->getPosition(), (engine::Point{64, 128}));
}

TEST_F(QVDapploGuiBoardErrorsTest, AfterACheckTheFirstTapOnlyEndsTheDisplay)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    setCells({{0, 1, 1}, {0, 3, 1}, {4, 1, 1}});
    post(NOTIFY_ACTION_CHECK_PUZZLE);
    ASSERT_EQ(view->getShownErrorsCount(), 3);

    int cell = cellAt(2, 2);
    tapCell(cell);
    EXPECT_EQ(model->getCellCurrent(cell), -1);
    EXPECT_EQ(view->getShownErrorsCount(), 0);
    EXPECT_EQ(marks(), std::vector<int>{});

    tapCell(cell);
    EXPECT_EQ(model->getCellCurrent(cell), 1);
}

TEST_F(QVDapploGuiBoardErrorsTest, TheCheckDisplayEndsWithAChangeAnActionOrARedrawnErrorLayer)
{
    struct Row {
        const char* name;
        void (*end)(QVDapploGuiBoardErrorsTest&);
    };
    const Row rows[] = {
        {"a cell changes", [](QVDapploGuiBoardErrorsTest& t) { t.setCell(t.cellAt(2, 2), 1); }},
        {"the host opens its action menu", [](QVDapploGuiBoardErrorsTest& t) { t.post(NOTIFY_ACTIONS_SHOWED); }},
        {"the host switches smart fill", [](QVDapploGuiBoardErrorsTest& t) { t.post(NOTIFY_ACTION_SMART_FILL); }},
        // No cell change is announced, and a display left counting would
        // swallow the next tap on the new board.
        {"the host restarts the puzzle",
         [](QVDapploGuiBoardErrorsTest& t) {
             t.model->clear();
             t.post(NOTIFY_ACTION_RESTART);
         }},
        // The setting rebuilds the error layer without the check's marks.
        {"the error display is switched off and on",
         [](QVDapploGuiBoardErrorsTest& t) {
             t.setSetting("Settings-ShowErrors", false);
             t.setSetting("Settings-ShowErrors", true);
         }},
        {"the solution is shown", [](QVDapploGuiBoardErrorsTest& t) { t.post(NOTIFY_ACTION_SHOW_SOLUTION); }},
    };
    storeSetting("Settings-ShowErrors", true);
    ASSERT_NE(show(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A wrong cell of a clue that is not full: the check shows it, the
        // automatic display does not.
        setCell(cellAt(0, 1), 1);
        post(NOTIFY_ACTION_CHECK_PUZZLE);
        ASSERT_EQ(marks(), cells({{0, 1}}));
        row.end(*this);
        EXPECT_EQ(view->getShownErrorsCount(), 0);
        EXPECT_EQ(marks(), std::vector<int>{});
        model->clear();
    }
}

TEST_F(QVDapploGuiBoardErrorsTest, FixingPutsEveryWrongCellRightAsOneUndoStep)
{
    struct Row {
        const char* name;
        std::vector<Change> wrong;
    };
    const Row rows[] = {
        {"no wrong cell", {}},
        {"three wrong cells", {{0, 1, 1}, {0, 2, 0}, {4, 4, 1}}},
    };
    ASSERT_NE(show(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model->clear();
        setCell(cellAt(2, 2), 1); // a right change before, its own undo step
        setCells(row.wrong);
        post(NOTIFY_ACTION_CHECK_PUZZLE);

        post(NOTIFY_ACTION_FIX_PUZZLE);
        EXPECT_EQ(model->getErrorsInPuzzle(), 0);
        EXPECT_EQ(view->getShownErrorsCount(), 0);
        EXPECT_EQ(marks(), std::vector<int>{});
        EXPECT_EQ(model->getCellCurrent(cellAt(2, 2)), 1);

        // One undo takes back the whole fix; with nothing to fix it takes
        // back the change before.
        model->undo(false);
        EXPECT_EQ(model->getErrorsInPuzzle(), static_cast<int>(row.wrong.size()));
        EXPECT_EQ(model->getCellCurrent(cellAt(2, 2)), row.wrong.empty() ? -1 : 1);
    }
}

TEST_F(QVDapploGuiBoardErrorsTest, AFixBetweenTwoTapsOnACellKeepsItsOwnUndoStep)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    int cell = cellAt(0, 1);
    tapCell(cell); // painted, wrongly; the tap cycle stays open
    post(NOTIFY_ACTION_FIX_PUZZLE);
    ASSERT_EQ(model->getCellCurrent(cell), 0);

    // The next tap starts a cycle of its own instead of reopening the fix.
    tapCell(cell);
    EXPECT_EQ(model->getCellCurrent(cell), -1);
    model->undo(false);
    EXPECT_EQ(model->getCellCurrent(cell), 0);
    model->undo(false);
    EXPECT_EQ(model->getCellCurrent(cell), 1);
}

TEST_F(QVDapploGuiBoardErrorsTest, SwitchingTheSettingShowsAndRemovesTheAutomaticDisplay)
{
    ASSERT_NE(show(), nullptr);
    // A full wrong 1 at (0, 0), and a wrong cell beside a clue that is not full.
    setCells({{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}, {4, 3, 1}});
    EXPECT_EQ(marks(), std::vector<int>{});

    setSetting("Settings-ShowErrors", true);
    EXPECT_EQ(marks(), cells({{0, 1}}));
    setSetting("Settings-ShowErrors", false);
    EXPECT_EQ(marks(), std::vector<int>{});
}

TEST_F(QVDapploGuiBoardErrorsTest, StrictJudgementOfAClueIgnoresWhetherItIsFull)
{
    struct Row {
        const char* name;
        std::vector<Change> changes;
        bool lenient, strict;
    };
    // The 1 at (0, 0), block (0, 0), (0, 1), (1, 0), (1, 1).
    const Row rows[] = {
        {"untouched", {}, false, false},
        {"one wrong cell, block open", {{0, 1, 1}}, false, true},
        {"full and right", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}, false, false},
        {"full and wrong", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}}, true, true},
    };
    ASSERT_NE(show(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model->clear();
        setCells(row.changes);
        EXPECT_EQ(view->shouldShowErrorForHint(cellAt(0, 0), false), row.lenient);
        EXPECT_EQ(view->shouldShowErrorForHint(cellAt(0, 0), true), row.strict);
    }
    // A cell without a clue is never a wrong clue.
    setCell(cellAt(0, 1), 1);
    EXPECT_FALSE(view->shouldShowErrorForHint(cellAt(0, 1), true));
}

} // namespace
