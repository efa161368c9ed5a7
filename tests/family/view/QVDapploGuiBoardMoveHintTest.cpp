#include "tests/family/view/QVDapploGuiBoardTestSupport.h"

#include "engine/actions/DelayTime.h"
#include "engine/base/Integer.h"
#include "engine/scene/Sprite.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "family/view/QVDapploGroupNode.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/view/QVGenGuiCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using dapplo_view_testing::DapploBoardViewTest;

namespace {

constexpr engine::Color3B proofBlue{0, 151, 217};
constexpr engine::Color3B moveBlue{127, 208, 243};

// Two puzzles of the fixtures, by row and column (cell = 5 × row + column):
//
//   view/arrow-5x5.xml             view/split-5x5.xml
//   clues        solution          clues        solution
//    1 . 4 . 1   0 0 1 0 0          0 . . . .   0 0 1 1 1
//    . . . . .   0 1 1 1 0          . 3 . . 6   0 0 1 1 1
//    3 . 7 . 3   1 1 1 1 1          0 . . 9 .   0 0 1 1 1
//    . . . . .   0 0 1 0 0          . 3 . 8 .   0 0 1 1 1
//    0 . 2 . 0   0 0 1 0 0          1 . 4 . .   0 1 0 1 1
//
// From an empty arrow board the assistant's first move is the 0 at (4, 0),
// which marks its whole block; after that and the 0 at (4, 4) it is the 7
// at (2, 2), which paints the seven cells left in its block. On the split
// board every move is seen from one clue until the fifth; the sixth needs
// the 3 at (3, 1) and the 1 at (4, 0) together: one of (4, 0)'s two open
// cells is painted, so (4, 2) is the 3's only other open cell and stays
// unpainted.
class QVDapploGuiBoardMoveHintTest : public DapploBoardViewTest {
protected:
    // The assistant's next `count` moves carried out on the board, as the
    // hint tool does.
    void playAssistantMoves(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_GE(model->getNextMoveHintCategory(), 0);
            commitNextMove(*model, *model->getCurrentMoveHintData());
        }
    }

    // What the host does when the player asks for the next move.
    void askForHint()
    {
        model->getNextMoveHintCategory();
        post(NOTIFY_ACTION_SHOW_ASSISTANT);
    }

    std::vector<int> block(int row, int col) const
    {
        std::vector<int> cells;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, 4); ++r)
            for (int c = std::max(col - 1, 0); c <= std::min(col + 1, 4); ++c)
                cells.push_back(cellAt(r, c));
        return cells;
    }

    static std::vector<int> unite(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
        return a;
    }

    std::vector<int> outlinedCells() const
    {
        QVGenModelIntSet* group = view->getHintOutline()->getGroup();
        return group ? std::vector<int>(group->begin(), group->end()) : std::vector<int>{};
    }

    // A tap under the finger, as the touch recognition makes it.
    void tapCell(int cell)
    {
        engine::Point centre = view->getCellCenterByIndex(cell);
        view->handleBeginGesture(centre);
        view->handleTapGesture(centre);
        view->handleEndGesture(centre);
    }

    // Where on the screen (view coordinates) a board point is.
    engine::Point screenPointOf(engine::Point boardPoint) const
    {
        return engine::Director::shared().convertToUI(view->convertToWorldSpace(boardPoint));
    }
};

TEST_F(QVDapploGuiBoardMoveHintTest, ShowAssistantWithoutACurrentMoveShowsNothing)
{
    enum class Before { Nothing, HintShownAndHidden, PlayAfterTheCategory };
    struct Row {
        const char* name;
        Before before;
    };
    const Row rows[] = {
        {"the host never asked for a category", Before::Nothing},
        {"the hint was asked for, shown and hidden", Before::HintShownAndHidden},
        // The move was worked out for a board that has changed since.
        {"a cell changed after the category was asked for", Before::PlayAfterTheCategory},
    };
    ASSERT_NE(show(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.before == Before::HintShownAndHidden) {
            askForHint();
            ASSERT_TRUE(view->isMoveHintShown());
            post(NOTIFY_ACTIONS_SHOWED);
            EXPECT_EQ(model->getCurrentMoveHintData(), nullptr);
        }
        if (row.before == Before::PlayAfterTheCategory) {
            ASSERT_GE(model->getNextMoveHintCategory(), 1);
            ASSERT_NE(model->getCurrentMoveHintData(), nullptr);
            setCell(model->getCellsCount() - 1, 0);
            EXPECT_EQ(model->getCurrentMoveHintData(), nullptr);
        }
        post(NOTIFY_ACTION_SHOW_ASSISTANT);
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_TRUE(view->getMoveHintCells().empty());
    }
}

TEST_F(QVDapploGuiBoardMoveHintTest, AHintHighlightsTheOpenBlocksOfTheCluesThatProveIt)
{
    struct Row {
        const char* name;
        const char* puzzle;
        int movesBefore;
        // Changes made after the move was found (the hint not yet shown).
        std::vector<std::pair<int, int>> laterChanges;
        std::vector<std::pair<int, int>> proofClues;
        bool shown;
    };
    const Row rows[] = {
        {"one clue", "view/arrow-5x5.xml", 0, {}, {{4, 0}}, true},
        {"two clues", "view/split-5x5.xml", 5, {}, {{3, 1}, {4, 0}}, true},
        {"the one clue's block decided meanwhile", "view/arrow-5x5.xml", 0,
         {{15, 0}, {16, 0}, {20, 0}, {21, 0}}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool rowPool;
        if (view)
            view->removeAllObservers();
        engine::Director::shared().reset();
        QVGenPuzzle::releaseMainPuzzle();
        model = nullptr;
        ASSERT_NE(open(row.puzzle), nullptr);
        ASSERT_NE(show(), nullptr);
        playAssistantMoves(row.movesBefore);
        model->getNextMoveHintCategory();
        for (auto [cell, value] : row.laterChanges)
            setCell(cell, value);
        post(NOTIFY_ACTION_SHOW_ASSISTANT);

        std::vector<int> expected;
        for (auto [r, c] : row.proofClues)
            expected = unite(expected, block(r, c));
        EXPECT_EQ(view->getMoveHintCells(), expected);
        EXPECT_EQ(view->isMoveHintShown(), row.shown);
        if (row.shown) {
            EXPECT_EQ(outlinedCells(), expected);
        }
        for (auto [r, c] : row.proofClues)
            EXPECT_EQ(view->getHintSprite(cellAt(r, c))->getColor(), proofBlue) << r << "," << c;
    }
}

TEST_F(QVDapploGuiBoardMoveHintTest, AHintColoursTheCellsItDecides)
{
    ASSERT_NE(show(), nullptr);
    // A move that marks tints the marks and leaves the squares.
    askForHint();
    ASSERT_EQ(view->getMoveHintCells(), block(4, 0));
    for (int cell : block(4, 0)) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(view->getMarkNode(cell)->isVisible());
        EXPECT_EQ(view->getMarkNode(cell)->getColor(), moveBlue);
        EXPECT_EQ(view->getCellSquare(cell)->getColor(), (engine::Color3B{255, 255, 255}));
    }
    EXPECT_EQ(view->getHintOutline()->getColor(), proofBlue);
    EXPECT_TRUE(view->getHintOutline()->isVisible());
    post(NOTIFY_ACTIONS_SHOWED);

    // The two corner 0s: then the 7 at (2, 2) paints its open cells. A move
    // that paints tints their squares.
    playAssistantMoves(2);
    askForHint();
    ASSERT_EQ(view->getMoveHintCells(), block(2, 2));
    for (int cell : block(2, 2)) {
        SCOPED_TRACE(cell);
        bool marked = model->getCellCurrent(cell) == 0;
        EXPECT_EQ(view->getCellSquare(cell)->getColor(), marked ? (engine::Color3B{230, 230, 230}) : moveBlue);
    }
    EXPECT_EQ(view->getHintSprite(cellAt(2, 2))->getColor(), proofBlue);
}

TEST_F(QVDapploGuiBoardMoveHintTest, HidingAHintGivesBackTheColoursTheCursorAndItsTip)
{
    struct Row {
        const char* name;
        int showings;
    };
    const Row rows[] = {
        {"shown once", 1},
        // Showing it again while it is up must not save the cleared tip
        // over the pending one.
        {"shown twice", 2},
    };
    // The precision cursor with its tip not yet shown: the tip is pending.
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(view->getIsPrecisionCursor());
    ASSERT_TRUE(view->isCursorTipPending);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.showings; ++i)
            askForHint();
        ASSERT_TRUE(view->isMoveHintShown());
        EXPECT_FALSE(view->isCursorTipPending);
        EXPECT_FALSE(view->getCursor()->isVisible());

        post(NOTIFY_ACTIONS_SHOWED);
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_FALSE(view->getHintOutline()->isVisible());
        EXPECT_TRUE(view->getMoveHintCells().empty());
        EXPECT_TRUE(view->isCursorTipPending);
        EXPECT_TRUE(view->getCursor()->isVisible());
        for (int cell : block(4, 0)) {
            EXPECT_FALSE(view->getMarkNode(cell)->isVisible()) << cell;
            EXPECT_EQ(view->getCellSquare(cell)->getColor(), (engine::Color3B{255, 255, 255})) << cell;
        }
        EXPECT_EQ(view->getHintSprite(cellAt(4, 0))->getColor(), view->defaultHintColor(cellAt(4, 0)));
    }
}

TEST_F(QVDapploGuiBoardMoveHintTest, HidingAHintAfterThePrecisionCursorWasSwitchedOffLeavesNoCursorTip)
{
    // The tip saved for the hint belongs to the cursor; under the finger a
    // pending tip would refuse the next touch near the hidden cursor.
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(view->isCursorTipPending);
    askForHint();
    ASSERT_TRUE(view->isMoveHintShown());
    setSetting("Settings-PrecisionCursor", false);
    post(NOTIFY_ACTIONS_SHOWED);
    EXPECT_FALSE(view->isMoveHintShown());
    EXPECT_FALSE(view->isCursorTipPending);
    EXPECT_FALSE(view->getCursor()->isVisible());
}

TEST_F(QVDapploGuiBoardMoveHintTest, ASettingsChangeWhileAHintIsUpKeepsTheCursorHiddenAndItsTipSaved)
{
    struct Row {
        const char* name;
        bool precisionBefore;
        const char* key;
        bool value;
    };
    const Row rows[] = {
        {"another setting", true, "Settings-ShowErrors", true},
        {"the same settings again", true, "Settings-PrecisionCursor", true},
        // The cursor comes with the setting, but only once the hint goes.
        {"the precision cursor switched on", false, "Settings-PrecisionCursor", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::AutoreleasePool scope;
        engine::Settings::shared().reset();
        storeSetting("Settings-PrecisionCursor", row.precisionBefore);
        open();
        ASSERT_NE(show(), nullptr);
        askForHint();
        ASSERT_TRUE(view->isMoveHintShown());

        setSetting(row.key, row.value);
        EXPECT_TRUE(view->isMoveHintShown());
        EXPECT_FALSE(view->getCursor()->isVisible()) << "the cursor stays off the hint";
        EXPECT_FALSE(view->isCursorTipPending) << "no cursor tip while a hint is up";

        post(NOTIFY_ACTIONS_SHOWED);
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_TRUE(view->getCursor()->isVisible());
        EXPECT_TRUE(view->isCursorTipPending) << "the tip, never shown, is pending again";
        engine::Director::shared().reset();
        engine::Director::shared().setFrameSize({480, 800});
    }
}

TEST_F(QVDapploGuiBoardMoveHintTest, ATapOnAnyHighlightedCellCommitsTheMoveAsOneUndoStep)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    // Two cells of the 0's block already marked: the move marks the other two.
    setCellInGroup(cellAt(4, 0), 0);
    setCellInGroup(cellAt(4, 1), 0);
    askForHint();
    ASSERT_EQ(view->getMoveHintCells(), block(4, 0));

    // (4, 0) is highlighted, but the move leaves it as it is.
    tapCell(cellAt(4, 0));
    EXPECT_FALSE(view->isMoveHintShown());
    EXPECT_EQ(model->getCurrentMoveHintData(), nullptr);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 0)), 0);
    EXPECT_EQ(model->getCellCurrent(cellAt(3, 0)), 0);
    EXPECT_EQ(model->getCellCurrent(cellAt(3, 1)), 0);
    // The next hint is measured from the move's clue.
    EXPECT_TRUE(model->getUserSelectedCell()->isEqualToPosition(4, 0));
    // Under the finger the changed cells flash their touch frames.
    EXPECT_TRUE(view->getDragFrame(cellAt(3, 0))->isVisible());
    EXPECT_TRUE(view->getDragFrame(cellAt(3, 1))->isVisible());

    model->undo(false);
    EXPECT_EQ(model->getCellCurrent(cellAt(3, 0)), -1);
    EXPECT_EQ(model->getCellCurrent(cellAt(3, 1)), -1);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 1)), 0);
}

TEST_F(QVDapploGuiBoardMoveHintTest, ATapOnAHintWhoseMoveChangesNothingStillEndsIt)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(open("view/split-5x5.xml"), nullptr);
    ASSERT_NE(show(), nullptr);
    playAssistantMoves(5);
    // The two-clue move marks (4, 2); that cell is marked before the move is
    // shown. (A change forgets a move not yet shown, so the test gives the
    // model its old move back: the view must cope with a move that changes
    // nothing, whatever the model holds.)
    model->getNextMoveHintCategory();
    engine::RefPtr<NextMoveData> move = model->getCurrentMoveHintData();
    setCellInGroup(cellAt(4, 2), 0);
    model->setCurrentMoveHintData(move.get());
    post(NOTIFY_ACTION_SHOW_ASSISTANT);
    ASSERT_TRUE(view->isMoveHintShown());

    tapCell(cellAt(4, 0));
    EXPECT_FALSE(view->isMoveHintShown());
    EXPECT_EQ(model->getCurrentMoveHintData(), nullptr);
    EXPECT_EQ(model->getCellCurrent(cellAt(4, 0)), -1);
}

TEST_F(QVDapploGuiBoardMoveHintTest, ATapOutsideTheHintOnlyHidesIt)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    askForHint();
    ASSERT_TRUE(view->isMoveHintShown());

    tapCell(cellAt(0, 4));
    EXPECT_FALSE(view->isMoveHintShown());
    EXPECT_EQ(model->getCurrentMoveHintData(), nullptr);
    EXPECT_TRUE(model->getIsCleared());
}

TEST_F(QVDapploGuiBoardMoveHintTest, ACommitOnABoardWithWrongCellsShowsThemUntilTheNextTap)
{
    storeSetting("Settings-PrecisionCursor", false);
    ASSERT_NE(show(), nullptr);
    // Both wrong, and together still what the 1 at (0, 4) asks for.
    setCellInGroup(cellAt(0, 3), 1);
    setCellInGroup(cellAt(1, 3), 0);
    askForHint();
    ASSERT_TRUE(view->isMoveHintShown());

    tapCell(view->getMoveHintCells().front());
    EXPECT_EQ(view->getShownErrorsCount(), 2);
    ASSERT_EQ(view->getErrorLayer()->getChildrenCount(), 2);
    EXPECT_NE(view->getErrorLayer()->getChildByTag(cellAt(0, 3)), nullptr);
    EXPECT_NE(view->getErrorLayer()->getChildByTag(cellAt(1, 3)), nullptr);

    int cell = cellAt(0, 0);
    tapCell(cell);
    EXPECT_EQ(view->getShownErrorsCount(), 0);
    EXPECT_EQ(view->getErrorLayer()->getChildrenCount(), 0);
    EXPECT_EQ(model->getCellCurrent(cell), -1);
}

TEST_F(QVDapploGuiBoardMoveHintTest, WithThePrecisionCursorWhereTheFingerWentDownDecides)
{
    struct Row {
        const char* name;
        bool fingerOnHint;
        bool committed;
    };
    const Row rows[] = {
        {"finger down on the hint, cursor elsewhere", true, true},
        {"finger down elsewhere, cursor on the hint", false, false},
    };
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(view->getIsPrecisionCursor());
    engine::Point onHint = view->getCellCenterByIndex(cellAt(3, 1));
    engine::Point offHint = view->getCellCenterByIndex(cellAt(0, 4));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model->clear();
        askForHint();
        ASSERT_TRUE(view->isMoveHintShown());
        view->firstTouchStart = screenPointOf(row.fingerOnHint ? onHint : offHint);
        EXPECT_TRUE(view->handleMoveHintRelatedTap(row.fingerOnHint ? offHint : onHint));
        EXPECT_FALSE(view->isMoveHintShown());
        EXPECT_EQ(model->getCellCurrent(cellAt(3, 1)), row.committed ? 0 : -1);
        // The touch frames are the finger's, not the cursor's.
        EXPECT_FALSE(view->getDragFrame(cellAt(3, 1))->isVisible());
    }
    // Nothing up: the tap is the painting's.
    EXPECT_FALSE(view->handleMoveHintRelatedTap(onHint));
}

TEST_F(QVDapploGuiBoardMoveHintTest, ShowingAHintScrollsItsCentreToTheMiddleOfTheWindow)
{
    struct Row {
        const char* name;
        bool busy;
    };
    const Row rows[] = {
        {"animated", false},
        {"at once while another animation runs", true},
    };
    int plays = 0, pauses = 0;
    QVGenGuiBoard::setDirectorHandlers([&] { ++pauses; }, [&] { ++plays; });
    ASSERT_NE(show(), nullptr);
    // Zoomed in, so that the board is wider than the window.
    float scale = view->zoom(view->getMaxZoom(), engine::Point(0, 0));
    engine::Size window = view->getWinSize();
    // The 7's block is centred on the cell (2, 2), whose centre is (80, 80).
    float expectedX = window.width / 2 - 80 * scale;
    ASSERT_GT(expectedX, window.width - 160 * scale - view->getBoardMargin());
    ASSERT_LT(expectedX, view->getBoardMargin());
    playAssistantMoves(2);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        post(NOTIFY_ACTIONS_SHOWED);
        view->pan(engine::Point(view->getBoardMargin(), view->getPosition().y), nullptr);
        engine::Point before = view->getPosition();
        if (row.busy)
            view->runAction(engine::DelayTime::create(100));
        plays = pauses = 0;

        askForHint();
        ASSERT_EQ(view->getMoveHintCells(), block(2, 2));
        if (row.busy) {
            EXPECT_EQ(plays, 0);
            EXPECT_NEAR(view->getPosition().x, expectedX, 1e-3);
            view->stopAllActions();
        } else {
            EXPECT_EQ(plays, 1);
            EXPECT_EQ(view->getPosition(), before);
            runFrames(60);
            EXPECT_NEAR(view->getPosition().x, expectedX, 1e-3);
            EXPECT_EQ(view->getNumberOfRunningActions(), 0);
            EXPECT_GE(pauses, 1);
        }
        // The board is narrower than the window upwards: it stays where the
        // pan keeps it.
        EXPECT_EQ(view->getPosition().y, before.y);
    }
}

TEST_F(QVDapploGuiBoardMoveHintTest, ARotationDuringTheScrollToAHintScrollsForTheNewWindow)
{
    int plays = 0, pauses = 0;
    QVGenGuiBoard::setDirectorHandlers([&] { ++pauses; }, [&] { ++plays; });
    ASSERT_NE(show(), nullptr);
    float scale = view->zoom(view->getMaxZoom(), engine::Point(0, 0));
    playAssistantMoves(2);
    view->pan(engine::Point(view->getBoardMargin(), view->getPosition().y), nullptr);
    askForHint();
    ASSERT_EQ(view->getMoveHintCells(), block(2, 2));
    runFrames(2);
    ASSERT_GT(view->getNumberOfRunningActions(), 0) << "still scrolling";

    // Turned on its side half-way: the 576-point-wide board fits the
    // 800-point window, so the scroll for the new window centres it; the
    // old scroll would have left it at the old window's place.
    engine::Director::shared().setFrameSize({800, 480});
    engine::Director::shared().setDesignResolutionSize({800, 480}, engine::ResolutionPolicy::ShowAll);
    view->rotateBoardToOrientation();
    runFrames(60);
    ASSERT_FLOAT_EQ(view->getScale(), scale);
    EXPECT_NEAR(view->getPosition().x, (800 - 160 * scale) / 2, 1.5) << "centred, to the point";
    EXPECT_EQ(view->getNumberOfRunningActions(), 0);
    EXPECT_EQ(plays, pauses) << "every scroll lets the director pause again";
}

TEST_F(QVDapploGuiBoardMoveHintTest, ShowSolutionFillsInTheBoardAndTakesTheHintAway)
{
    ASSERT_NE(show(), nullptr);
    askForHint();
    ASSERT_TRUE(view->isMoveHintShown());
    post(NOTIFY_ACTION_SHOW_SOLUTION);
    EXPECT_TRUE(model->getIsSolved());
    EXPECT_FALSE(view->isMoveHintShown());
    runFrames(120);
}

} // namespace
