#include "app/QVChangeNotifier.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/model/QVDapploModelBoard.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"

#include "tests/app/AppTestSupport.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

using testing_support::LogCapture;
using Calls = std::vector<std::string>;

namespace {

class QVChangeNotifierTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        installFixture("jvmx0001");
        openPuzzle("jvmx0001");
        notifier = startSharedChangeNotifier();
        board = QVGenPuzzle::mainPuzzle()->getBoard();
    }
    // One move, as a tap makes it: one cell in a history group of its own.
    void move(int index, int value)
    {
        board->startHistoryGroup();
        board->setCellCurrent(index, value, true, nullptr);
        board->endHistoryGroup();
    }

    QVChangeNotifier* notifier = nullptr;
    QVGenModelBoard* board = nullptr;
};

TEST_F(QVChangeNotifierTest, SurfaceCreationAlwaysSendsCodeZero)
{
    notifier->onPuzzleChanged(nullptr);
    notifier->onPuzzleChanged(nullptr);
    EXPECT_EQ(takeHostCalls(), (Calls{"onNativePuzzleChanged(0)", "onNativePuzzleChanged(0)"}));
}

TEST_F(QVChangeNotifierTest, FirstMoveSendsCodeOneAndLaterMovesNothing)
{
    move(0, 1);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
    EXPECT_TRUE(notifier->getLastUndoState());
    move(1, 0);
    EXPECT_EQ(takeHostCalls(), Calls{});
}

TEST_F(QVChangeNotifierTest, UndoToTheStartAndRedoEachSendCodeOne)
{
    move(0, 1);
    takeHostCalls();
    board->undo(false);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
    EXPECT_FALSE(notifier->getLastUndoState());
    EXPECT_TRUE(notifier->getLastRedoState());
    board->redo();
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
}

TEST_F(QVChangeNotifierTest, SolveSendsTwoAndResetsTheLastStates)
{
    move(0, 1);
    takeHostCalls();
    nativeSolve();
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(2)"});
    EXPECT_FALSE(notifier->getLastUndoState());
    // The solved board has nothing to undo; a change after it makes undo
    // possible again, which differs from the reset state.
    move(2, 1);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
}

TEST_F(QVChangeNotifierTest, RestartSendsThreeAndPostsRestart)
{
    move(0, 1);
    takeHostCalls();
    int restarts = 0;
    int observer = 0;
    engine::NotificationCenter::shared().addObserver(&observer, "restart", [&](engine::Ref*) { ++restarts; });
    // A view that does not act on "restart" (the product view clears the
    // board once more on it, and the host then hears 3 again).
    ASSERT_NE(addBoardView(), nullptr);
    nativeRestart();
    engine::NotificationCenter::shared().removeAllObservers(&observer);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(3)"});
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(board->getIsCleared());
}

TEST_F(QVChangeNotifierTest, WithoutPuzzleOnlySolveAndClearReachTheHost)
{
    QVGenPuzzle::releaseMainPuzzle();
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    notifier->onPuzzleChanged(nullptr);
    center.postNotification("modelboard_cellChanged");
    center.postNotification("modelboard_solved");
    center.postNotification("modelboard_cleared");
    notifyUserPuzzleChange();
    EXPECT_EQ(takeHostCalls(), (Calls{"onNativePuzzleChanged(2)", "onNativePuzzleChanged(3)"}));
}

TEST_F(QVChangeNotifierTest, MissingHostMethodIsLoggedEveryTimeAndTheStateStillMoves)
{
    backend.markMissing("com/quorvelpuzzles/generic/GenPuzzleActivity", "onNativePuzzleChanged");
    LogCapture log;
    move(0, 1);
    notifier->onPuzzleChanged(nullptr);
    EXPECT_EQ(log.count("com/quorvelpuzzles/generic/GenPuzzleActivity/onNativePuzzleChanged() not found"), 2);
    EXPECT_TRUE(notifier->getLastUndoState());
    EXPECT_EQ(takeHostCalls(), Calls{});
}

TEST_F(QVChangeNotifierTest, UserChangeNameIsObservedButSendsNothingWithoutAnExtraChange)
{
    registerOnUserPuzzleChange("productChange");
    engine::NotificationCenter::shared().postNotification("productChange");
    notifyUserPuzzleChange();
    EXPECT_FALSE(board->hasExtraUserChange());
    EXPECT_EQ(takeHostCalls(), Calls{});
}

TEST_F(QVChangeNotifierTest, BoardViewThatHasLoadedSendsFiveAndKeepsTheStates)
{
    move(0, 1);
    // A notifier made after the move has not seen it: its last states say
    // nothing can be undone.
    destroySharedChangeNotifierForTesting();
    notifier = startSharedChangeNotifier();
    takeHostCalls();
    engine::Director::shared().setFrameSize({480, 800});
    ASSERT_NE(addBoardView(), nullptr);
    EXPECT_EQ(takeHostCalls(), Calls{});

    // The frame after its creation, the view sets itself up and posts
    // "systemPuzzleLoaded" with itself.
    engine::Director::shared().mainLoop(1 / 40.0f);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(5)"});
    EXPECT_TRUE(notifier->getLastUndoState());
    EXPECT_FALSE(notifier->getLastRedoState());
    // The states were kept: a move that leaves undo possible sends nothing.
    move(1, 0);
    EXPECT_EQ(takeHostCalls(), Calls{});
    // The same name with something else than a view is an ordinary change.
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, engine::Layer::create());
    EXPECT_EQ(takeHostCalls(), Calls{});
}

// Product code's extra user change: a board that reports one until it is
// told the host has heard of it.
class ExtraChangeBoard : public QVDapploModelBoard {
public:
    bool hasExtraUserChange() const override { return pending; }
    void updateExtraUserChange() override
    {
        pending = false;
        ++updates;
    }
    bool pending = true;
    int updates = 0;
};

class ExtraChangeFactory : public QVGenPuzzleFactory {
public:
    QVGenModelBoard* createModelBoard() override { return engine::autoreleased(new ExtraChangeBoard); }
    QVGenFormatPuzzle* createFormatPuzzle() override { return dapplo->createFormatPuzzle(); }
    QVGenFormatSave* createFormatSave() override { return dapplo->createFormatSave(); }
    engine::RefPtr<QVDapploPuzzleFactory> dapplo = QVDapploPuzzleFactory::create();
};

TEST_F(QVChangeNotifierTest, ExtraUserChangeSendsFourOnceAndIsNoted)
{
    QVGenPuzzleFactory::setSharedFactory(engine::autoreleased(new ExtraChangeFactory));
    getAppController()->loadPuzzle("jvmx0001");
    auto* extraBoard = dynamic_cast<ExtraChangeBoard*>(QVGenPuzzle::mainPuzzle()->getBoard());
    ASSERT_NE(extraBoard, nullptr);
    takeHostCalls();

    registerOnUserPuzzleChange("productChange");
    engine::NotificationCenter::shared().postNotification("productChange");
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(4)"});
    EXPECT_EQ(extraBoard->updates, 1);
    // Heard of: the next post finds nothing new.
    engine::NotificationCenter::shared().postNotification("productChange");
    EXPECT_EQ(takeHostCalls(), Calls{});
    extraBoard->pending = true;
    notifyUserPuzzleChange();
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(4)"});
    EXPECT_EQ(extraBoard->updates, 2);
}

} // namespace
