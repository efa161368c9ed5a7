/*
 * Checks the free functions through which the host's menu and activity drive the app, and the
 * calls that go back to the host. Some of them only post a notification, while others answer from
 * the loaded puzzle and return neutral values unless its identifier equals the one last given to
 * nativeSetPuzzle(). The early tests run with no puzzle loaded, the menu test goes through surface
 * creation and one frame, and the guard tests open a puzzle directly. Notifications, settings and
 * the director are shared objects, so tests that change them undo that before they end.
 */
#include "app/NativeInterface.h"

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/Surface.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"

#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::LogCapture;

namespace {

class NativeInterfaceTest : public AppTest {};

TEST_F(NativeInterfaceTest, PostingMethodsPostTheirActionWithoutAPuzzle)
{
    struct Row {
        void (*method)();
        const char* name;
    } rows[] = {
        {nativeUndo, "undo"},
        {nativeRedo, "redo"},
        {nativeShowErrors, "checkPuzzle"},
        {nativeFixErrors, "fixPuzzle"},
        {nativeShowAssistant, "showAssistant"},
        {nativeActionsShowed, "actionsShowed"},
        {nativeSettingsChanged, "preferencesChanged"},
        {nativeSmartFill, "smartCursor"},
    };
    std::vector<std::string> posted;
    int observer = 0;
    // Every name is observed before any method runs, so a method that posted a second watched name
    // would show up too. The callbacks hold references to posted and to the rows of the array,
    // which stay valid until the observers are removed below.
    for (const Row& row : rows)
        engine::NotificationCenter::shared().addObserver(&observer, row.name,
                                                         [&posted, &row](engine::Ref*) { posted.push_back(row.name); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        posted.clear();
        row.method();
        // Comparing the whole list demands exactly one post: a missing, repeated or additional
        // watched notification fails the row.
        EXPECT_EQ(posted, std::vector<std::string>{row.name});
    }
    engine::NotificationCenter::shared().removeAllObservers(&observer);
    EXPECT_TRUE(takeHostCalls().empty());
}

TEST_F(NativeInterfaceTest, GuardedMethodsAnswerNeutralValuesBeforeAnyPuzzle)
{
    // An identifier is requested but nothing is loaded, so the guard has no puzzle to match. The
    // two -1 answers stay distinct from a real count: a loaded board without mistakes answers 0
    // errors.
    nativeSetPuzzle("abcx0007");
    EXPECT_EQ(nativeGetErrorsCount(), -1);
    EXPECT_EQ(nativeGetNextMoveHintCategory(), -1);
    EXPECT_EQ(nativeGetPlayTime(), 0);
    EXPECT_EQ(nativeGetBottomInset(), 0);
    EXPECT_FALSE(nativeHasUndo());
    EXPECT_FALSE(nativeHasRedo());
    EXPECT_FALSE(nativeIsSolved());
    EXPECT_FALSE(nativeIsCleared());
    EXPECT_FALSE(nativeIsSmartFill());
    EXPECT_TRUE(isRuntimeArch64());
}

TEST_F(NativeInterfaceTest, SetPuzzleKeepsTheBytesAsGiven)
{
    // The explicit length counts a, b, the zero byte, 0xFF, the slash and two dots. Without it the
    // view would end at the zero byte and hold only "ab".
    nativeSetPuzzle(std::string_view("ab\0\xFF/..", 7));
    EXPECT_EQ(getPuzzleId(), std::string("ab\0\xFF/..", 7));
    nativeSetPuzzle("abcx0007");
    EXPECT_EQ(getPuzzleId(), "abcx0007");
}

TEST_F(NativeInterfaceTest, OrientationIsCorrectedByTheWindowShape)
{
    struct Row {
        int code;
        float width, height;
        int expected;
    } rows[] = {
        // Landscape window: the natural codes 0 and 2 move one step on.
        {0, 800, 480, 1}, {1, 800, 480, 1}, {2, 800, 480, 3}, {3, 800, 480, 3},
        // Portrait window: 1 and 3 move one step on, 3 wraps round to 0.
        {0, 480, 800, 0}, {1, 480, 800, 2}, {2, 480, 800, 2}, {3, 480, 800, 0},
        // Square window, and an unknown code.
        {1, 600, 600, 1}, {-1, 800, 480, -1}, {-1, 480, 800, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " in " << row.width << "x" << row.height);
        // Worked through: code 3 in 480x800 steps to 4, which wraps to 0. The square row keeps 1
        // where a portrait window would give 2, so equal sides do not count as portrait. The
        // unknown code -1 passes through unchanged in both shapes.
        EXPECT_EQ(correctDeviceOrientation(row.code, row.width, row.height), row.expected);
    }
}

TEST_F(NativeInterfaceTest, OrientationIsCorrectedByTheEngineWindow)
{
    struct Row {
        float width, height;
        int code;
        int expected;
    } rows[] = {
        {800, 480, 0, 1},
        {480, 800, 3, 0},
        {480, 800, 0, 0},
        // Before the surface size is known the window has no shape.
        {0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " in " << row.width << "x" << row.height);
        engine::Director::shared().setFrameSize({row.width, row.height});
        // The row's code becomes the host's answer, and it must be registered, like the frame
        // size, before the query that combines the two.
        registerActivityMethod("getNativeDeviceOrientation", "()I", row.code);
        EXPECT_EQ(getDeviceOrientation(), row.expected);
        // The host is asked exactly once per query, even when the window has no size yet.
        EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"getNativeDeviceOrientation()"});
    }
    engine::Director::shared().reset();
}

TEST_F(NativeInterfaceTest, MissingHostMethodsAreLoggedAndSkipped)
{
    LogCapture log;
    // No activity method is registered in this test, so the lookup fails and the answer is -1, the
    // same value the shape correction leaves alone.
    EXPECT_EQ(getDeviceOrientation(), -1);
    alertCursorTipJNI();
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "com/quorvelpuzzles/generic/GenPuzzleActivity/getNativeDeviceOrientation() not found"));
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "com/quorvelpuzzles/generic/GenPuzzleActivity/onNativeAlertCursorTip() not found"));
    // Stops the test before the index below would read from an empty list.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].tag, "dapplo");
    EXPECT_TRUE(takeHostCalls().empty());
}

TEST_F(NativeInterfaceTest, CursorTipAsksTheHost)
{
    registerActivityMethod("onNativeAlertCursorTip", "()V");
    alertCursorTipJNI();
    EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"onNativeAlertCursorTip()"});
}

} // namespace

namespace {

// The host's menu, one native call a line, on the product's board view as
// the surface entry builds it. The 3 by 3 puzzle's solution paints cells 0,
// 3 and 4.
TEST_F(NativeInterfaceTest, MenuActionsReachTheProductBoardView)
{
    installFixture("jvmx0001");
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    // One frame has to pass after the surface is created, because the view sets itself up in that
    // frame rather than on creation.
    engine::Director::shared().mainLoop(1 / 40.0f);
    auto* view = dynamic_cast<QVDapploGuiBoard*>(getBoardSceneBoardView());
    ASSERT_NE(view, nullptr);
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    // Both cells go into one group and so form a single undo step. Cell 1 is not in the solution
    // and counts as the one error; cells 3 and 4 are still unpainted but are not counted.
    board->startHistoryGroup();
    board->setCellCurrent(0, 1, true, nullptr);
    board->setCellCurrent(1, 1, true, nullptr); // wrong
    board->endHistoryGroup();
    EXPECT_EQ(nativeGetErrorsCount(), 1);

    // The fix is one undo step of its own.
    nativeShowErrors();
    nativeFixErrors();
    EXPECT_EQ(nativeGetErrorsCount(), 0);
    EXPECT_EQ(board->getCellCurrent(1), 0);
    EXPECT_EQ(board->getCellCurrent(0), 1);
    // Only the fix is taken back, so the wrong cell returns. Had the fix joined the group above,
    // this undo would have removed the painted cells as well.
    nativeUndo();
    EXPECT_EQ(board->getCellCurrent(1), 1);
    EXPECT_TRUE(nativeHasRedo());
    nativeRedo();
    EXPECT_EQ(board->getCellCurrent(1), 0);

    nativeSetBottomInset(48);
    EXPECT_EQ(view->getBottomInset(), 48);
    EXPECT_EQ(nativeGetBottomInset(), 48);

    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // nativeSmartFill() carries no value, so the setting must hold the new state before the
        // call makes the view take it over.
        engine::Settings::shared().setBoolForKey("Settings-SmartFill", on);
        nativeSmartFill();
        EXPECT_EQ(nativeIsSmartFill(), on);
    }

    // Restart drops the history along with the cells, so it cannot be undone.
    nativeRestart();
    EXPECT_TRUE(nativeIsCleared());
    EXPECT_FALSE(nativeHasUndo());
    EXPECT_FALSE(nativeHasRedo());
    engine::Settings::shared().reset();
}

// Opens the puzzle without a surface or a frame, so the model is loaded while the board view has
// not been set up.
class NativeInterfaceGuardTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        installFixture("jvmx0001");
        openPuzzle("jvmx0001");
    }
    // As a member it is constructed before SetUp() runs, so the puzzle is opened with the manual
    // clock already in place.
    engine::ManualClock clock;
};

TEST_F(NativeInterfaceGuardTest, LoadedPuzzleAnswersThroughTheGuard)
{
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    EXPECT_EQ(nativeGetErrorsCount(), 0);
    EXPECT_TRUE(nativeIsCleared());
    EXPECT_FALSE(nativeIsSolved());
    // A change made outside an explicit history group can still be undone, as the check below
    // shows.
    board->setCellCurrent(1, 1, true, nullptr); // wrong: the solution leaves it empty
    clock.advance(12);
    EXPECT_EQ(nativeGetErrorsCount(), 1);
    EXPECT_TRUE(nativeHasUndo());
    EXPECT_FALSE(nativeHasRedo());
    EXPECT_FALSE(nativeIsCleared());
    EXPECT_EQ(nativeGetPlayTime(), 12);
    nativeSolve();
    EXPECT_TRUE(nativeIsSolved());
    // Solving also sets the play time back, here from 12 to 0.
    EXPECT_EQ(nativeGetPlayTime(), 0);
    // The product board view is there, not yet set up: its inset is 0 and
    // its smart fill off.
    EXPECT_EQ(nativeGetBottomInset(), 0);
    EXPECT_FALSE(nativeIsSmartFill());
}

TEST_F(NativeInterfaceGuardTest, AnotherRequestedPuzzleFailsTheGuard)
{
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    board->setCellCurrent(1, 1, true, nullptr);
    clock.advance(12);
    // The loaded puzzle stays as it is; only the requested identifier changes. The board still has
    // an error, an undo step and 12 of play time, yet each query gives its neutral answer.
    nativeSetPuzzle("jvmx0002");
    EXPECT_EQ(nativeGetPlayTime(), 0);
    EXPECT_EQ(nativeGetErrorsCount(), -1);
    EXPECT_EQ(nativeGetNextMoveHintCategory(), -1);
    EXPECT_FALSE(nativeHasUndo());

    int restarts = 0;
    int observer = 0;
    // Counts posts, since a restart that left the model alone but still posted would reach the
    // views.
    engine::NotificationCenter::shared().addObserver(&observer, "restart", [&](engine::Ref*) { ++restarts; });
    nativeRestart();
    nativeSolve();
    engine::NotificationCenter::shared().removeAllObservers(&observer);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(board->getCellCurrent(1), 1);
    EXPECT_FALSE(board->getIsSolved());

    // Byte for byte: a prefix or a different case is another puzzle.
    nativeSetPuzzle("jvmx000");
    EXPECT_EQ(nativeGetErrorsCount(), -1);
    nativeSetPuzzle("JVMX0001");
    EXPECT_EQ(nativeGetErrorsCount(), -1);
    // Requesting the loaded identifier again opens the guard at once, without a reload, and the
    // earlier wrong cell is still counted.
    nativeSetPuzzle("jvmx0001");
    EXPECT_EQ(nativeGetErrorsCount(), 1);
}

} // namespace
