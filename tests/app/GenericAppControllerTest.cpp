/*
 * Follows the application controller from creation through launch, puzzle loading, background and
 * foreground. Launch sets up the director and the puzzle factory; each load lets the old puzzle
 * go, which writes its files, and puts a new board scene over the root. Going to the background
 * pauses the play time and posts "systemAppClosing", and returning resumes the time unless the
 * puzzle is solved. Results are read from the shared director, the main puzzle, the log and the
 * files under the test's data directory.
 */
#include "app/AppController.h"
#include "app/EngineSetup.h"
#include "app/GenericAppController.h"
#include "app/QVDirector.h"
#include "app/NativeInterface.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "family/view/QVDapploGuiBoard.h"

#include "tests/app/AppTestSupport.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <filesystem>

using testing_support::LogCapture;

namespace {

class GenericAppControllerTest : public AppTest {
protected:
    // Play time is moved by hand with advance(), which lets the tests expect exact values such as
    // 30 and 35.
    engine::ManualClock clock;
};

TEST_F(GenericAppControllerTest, ProductControllerHasItsColourAndIsTheSharedApplication)
{
    GenericAppController* controller = createAppController();
    EXPECT_EQ(controller->getFamilyColorMid(), 0xE3DDBBFFu);
    EXPECT_EQ(EngineApplication::sharedApplication(), controller);
    EXPECT_EQ(getAppController(), controller);
    EXPECT_TRUE(controller->initInstance());
    // initInstance alone leaves the factory unset; run() installs it. The check relies on
    // AppTest::TearDown having cleared the factory after the test before.
    EXPECT_EQ(QVGenPuzzleFactory::getSharedFactory(), nullptr);
    EXPECT_TRUE(controller->run());
    EXPECT_NE(QVGenPuzzleFactory::getSharedFactory(), nullptr);
    // 0.025 seconds is 1/40, the same step the tests pass to mainLoop.
    EXPECT_DOUBLE_EQ(controller->getAnimationInterval(), 0.025);
}

TEST_F(GenericAppControllerTest, LaunchFitsTheDesignResolutionToTheFrameWithoutBorder)
{
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({800, 480});
    // The scale of 2 and the visible statistics are set on purpose to differ from what launch must
    // leave behind, so the checks for 1 and false prove that run() changed them.
    director.setContentScaleFactor(2.0f);
    director.setDisplayStats(true);
    EXPECT_TRUE(createAppController()->run());
    EXPECT_TRUE(director.hasGLView());
    EXPECT_EQ(director.getDesignResolutionSize(), (engine::Size{800, 480}));
    EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(director.getWinSize(), (engine::Size{800, 480}));
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 0.025);
}

TEST_F(GenericAppControllerTest, LaunchBeforeTheFrameSizeLeavesTheWindowToFollowTheFrame)
{
    engine::Director& director = engine::Director::shared();
    EXPECT_TRUE(createAppController()->run());
    EXPECT_TRUE(director.hasGLView());
    // The frame size arrives only after launch, and the window size must take it over without a
    // second run().
    director.setFrameSize({480, 800});
    EXPECT_EQ(director.getWinSize(), (engine::Size{480, 800}));
}

TEST_F(GenericAppControllerTest, EachLoadShowsANewBoardSceneAboveTheRootScene)
{
    installFixture("jvmx0001");
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({480, 800});
    GenericAppController* controller = createAppController();
    controller->run();
    EXPECT_EQ(controller->getGuiBoardScene(), nullptr);
    // With a root scene running first, a scene count of 2 means the root and one board scene. It
    // also shows that a later load replaces the old board scene instead of stacking another on it.
    engine::RefPtr<engine::Scene> root = engine::Scene::create();
    director.runWithScene(root);

    openPuzzle("jvmx0001");
    // Holding the old scene keeps its memory in use, so the next scene cannot get the same address
    // and the pointer comparison in the loop stays meaningful.
    engine::RefPtr<engine::Scene> first = controller->getGuiBoardScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(director.getRunningScene(), first.get());
    EXPECT_EQ(director.getSceneCount(), 2);
    // The background, and the product's board view above it (z-order 0,
    // tag 0).
    ASSERT_EQ(first->getChildrenCount(), 2);
    auto* view = dynamic_cast<QVDapploGuiBoard*>(first->getChildByTag(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getZOrder(), 0);
    // Z-order -1 sorts the background before the view. Its colour is the upper three bytes of the
    // family's 0xE3DDBBFF, and its opacity is the last byte.
    auto* background = dynamic_cast<engine::LayerColor*>(first->getChildren()[0].get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getZOrder(), -1);
    EXPECT_EQ(background->getTag(), -1);
    EXPECT_EQ(background->getColor(), (engine::Color3B{0xE3, 0xDD, 0xBB}));
    EXPECT_EQ(background->getOpacity(), 0xFF);
    EXPECT_EQ(background->getBlendFunc(), (engine::BlendFactors{0x0307, 0}));
    EXPECT_EQ(background->getContentSize(), (engine::Size{480, 800}));

    // Another puzzle, or one whose file is missing: the old board scene is
    // popped and a new one shown over the same root.
    for (const char* id : {"jvmx0001", "abcx0007"}) {
        SCOPED_TRACE(id);
        openPuzzle(id);
        EXPECT_NE(controller->getGuiBoardScene(), first.get());
        EXPECT_EQ(director.getRunningScene(), controller->getGuiBoardScene());
        EXPECT_EQ(director.getSceneCount(), 2);
        first = controller->getGuiBoardScene();
    }
}

// The board views' own way to the director, which the controller fills in.
class DirectorRequests : public QVGenGuiBoard {
public:
    static void pause() { QVGenGuiBoard::pauseDirector(); }
    static void play() { QVGenGuiBoard::playDirector(); }
};

TEST_F(GenericAppControllerTest, BoardViewsReachTheDirectorThroughTheController)
{
    installFixture("jvmx0001");
    engine::Director::shared().setFrameSize({480, 800});
    openPuzzle("jvmx0001");
    QVDirector* director = GenericAppController::getDirector();
    // The counts are compared with their values at this point, because launching and loading may
    // already have made requests.
    int pauses = director->getPauseRequests();
    int plays = director->getPlayRequests();
    DirectorRequests::pause();
    DirectorRequests::play();
    EXPECT_EQ(director->getPauseRequests(), pauses + 1);
    EXPECT_EQ(director->getPlayRequests(), plays + 1);

    // A view that closes with the application pauses the director; the
    // frame driver runs on.
    ASSERT_NE(addBoardView(), nullptr);
    // The new view sets itself up at the next frame, so it needs one before it can react to the
    // closing.
    engine::Director::shared().mainLoop(1 / 40.0f);
    getAppController()->applicationDidEnterBackground();
    // One request came from the direct call above and the second from the view as the application
    // closed.
    EXPECT_EQ(director->getPauseRequests(), pauses + 2);
    EXPECT_TRUE(director->isPaused());
}

TEST_F(GenericAppControllerTest, PackedColoursConvertFromTheMostSignificantByteDown)
{
    EXPECT_EQ(colorFromRGBA(0xE3DDBBFF), (engine::Color4B{0xE3, 0xDD, 0xBB, 0xFF}));
    // Four different bytes show the order: the top byte 0x01 becomes red and the lowest, 0x04,
    // becomes alpha.
    EXPECT_EQ(colorFromRGBA(0x01020304), (engine::Color4B{1, 2, 3, 4}));
    EXPECT_EQ(colorFromRGBA(0), (engine::Color4B{0, 0, 0, 0}));
}

TEST_F(GenericAppControllerTest, IdentifierNamesTheVolumeAndPuzzleDirectories)
{
    struct Row {
        const char* id;
        const char* cafXml;
    } rows[] = {
        {"abcx0007", "dapplo/puzzles/abcx00/abcx0007/caf.xml"},
        {"a", "dapplo/puzzles/a/a/caf.xml"},
        {"ab", "dapplo/puzzles//ab/caf.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // No fixture is installed, so each load fails to find its file and logs the full path,
        // which is how the test sees the directory chosen. The capture must exist before the load.
        // A main puzzle is made all the same, and its save path is the same path with the 7
        // characters of "caf.xml" replaced.
        LogCapture log;
        openPuzzle(row.id);
        ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
        EXPECT_TRUE(log.contains(host::LogPriority::Error, "File not found " + dataDir.path() + row.cafXml));
        std::string savePath = QVGenPuzzle::mainPuzzle()->getSavePath()->str();
        EXPECT_EQ(savePath, dataDir.path() + std::string(row.cafXml).replace(std::string(row.cafXml).size() - 7, 7, "save.xml"));
    }
}

TEST_F(GenericAppControllerTest, LoadedPuzzleBecomesTheMainPuzzle)
{
    installFixture("jvmx0001");
    openPuzzle("jvmx0001");
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getPuzzleId()->str(), "jvmx0001");
    EXPECT_EQ(puzzle->getCafID()->str(), "jvmx0001");
    ASSERT_NE(puzzle->getBoard(), nullptr);
    EXPECT_EQ(puzzle->getBoard()->getCellsCount(), 9);
}

TEST_F(GenericAppControllerTest, UnsafeIdentifierLoadsNothingAndTouchesNoFile)
{
    installFixture("jvmx0001");
    // The identifiers cover path separators, parent directories, the empty name, a control
    // character and bytes that are not valid UTF-8. "..01" is listed because its volume, without
    // the last two characters, would be "..". Some literals are split because a hex escape takes
    // in every hex digit that follows: "\x01c" would be one character.
    for (std::string id : {std::string("../../x0"), std::string("a/b"), std::string(".."), std::string(""),
                           std::string("ab\xFF\xFE"), std::string("ab\x01" "c"), std::string("\xED\xA0\x80" "00"),
                           std::string("..01")}) {
        SCOPED_TRACE(id);
        // A real puzzle is loaded in each round, so the null main puzzle afterwards shows that the
        // refused load let it go.
        openPuzzle("jvmx0001");
        ASSERT_NE(QVGenPuzzle::mainPuzzle(), nullptr);
        LogCapture log;
        nativeSetPuzzle(id);
        getAppController()->loadPuzzle(id);
        EXPECT_EQ(QVGenPuzzle::mainPuzzle(), nullptr);
        EXPECT_TRUE(log.contains(host::LogPriority::Error,
                                 "GenericAppController::loadPuzzle: puzzle identifier cannot name a directory, nothing loaded"));
        // Going to the background with no main puzzle must not create files either; the directory
        // scan below would find them.
        getAppController()->applicationDidEnterBackground();
    }
    // Files exist only in the fixture's own directory (the loaded puzzle
    // writes its own files there as it is let go).
    const std::string own = puzzleDir("jvmx0001");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(entry.path().parent_path().string(), own) << entry.path();
        }
    }
}

TEST_F(GenericAppControllerTest, AnotherPuzzleLoadedWritesTheFilesOfTheOneLetGo)
{
    // The host may switch puzzles without the application going to the
    // background; the last moves on the first one must still reach its save
    // and its history.
    installFixture("jvmx0001");
    openPuzzle("jvmx0001");
    QVGenPuzzle::mainPuzzle()->getBoard()->setCellCurrent(4, 1, true, nullptr);
    const std::string dir = puzzleDir("jvmx0001");
    // The move alone has written nothing yet, so a save found later comes from letting the puzzle
    // go.
    ASSERT_FALSE(engine::FileUtils::shared().isFileExist(dir + "/save.xml"));

    // A refused identifier loads nothing in its place, which leaves the release of the first
    // puzzle as the only cause of the files.
    nativeSetPuzzle("..");
    getAppController()->loadPuzzle("..");
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(dir + "/save.xml"));
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(dir + "/queue.xml"));

    // Loading again reads the files back: the value 1 in cell 4 comes from the save, and the undo
    // step from the queue.
    openPuzzle("jvmx0001");
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    EXPECT_EQ(board->getCellCurrent(4), 1);
    EXPECT_TRUE(board->hasUndo());
}

TEST_F(GenericAppControllerTest, BackgroundPausesTheClockAndPostsAppClosing)
{
    installFixture("jvmx0001");
    openPuzzle("jvmx0001");
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    puzzle->getBoard()->setCellCurrent(0, 1, true, nullptr);
    ASSERT_FALSE(puzzle->getPlayTimePaused());

    engine::Ref* sender = nullptr;
    std::string name;
    int observer = 0;
    // The address of a local serves as the observer's key and the lambda refers to other locals,
    // so it must be removed before the test ends. A failed ASSERT_NE leaves only the lambda;
    // `sender` then stays null and the check below fails.
    engine::NotificationCenter::shared().addObserver(&observer, "systemAppClosing", [&](engine::Ref* payload) {
        auto* notification = dynamic_cast<QVGenModelUpdateNotification*>(payload);
        ASSERT_NE(notification, nullptr);
        sender = notification->getSender();
        name = notification->getName()->str();
    });
    clock.advance(30);
    getAppController()->applicationDidEnterBackground();
    engine::NotificationCenter::shared().removeAllObservers(&observer);

    EXPECT_TRUE(puzzle->getPlayTimePaused());
    EXPECT_EQ(sender, getAppController());
    EXPECT_EQ(name, "systemAppClosing");
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(puzzleDir("jvmx0001") + "/save.xml"));
    // The 30 before the background count, the 100 while paused do not, and the 5 after the return
    // bring the total to 35.
    clock.advance(100);
    EXPECT_EQ(puzzle->getPlayTime(), 30);

    getAppController()->applicationWillEnterForeground();
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    clock.advance(5);
    EXPECT_EQ(puzzle->getPlayTime(), 35);
}

TEST_F(GenericAppControllerTest, SolvedPuzzleStaysPausedAcrossBackgroundAndForeground)
{
    installFixture("jvmx0001");
    openPuzzle("jvmx0001");
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    puzzle->getBoard()->solve();
    ASSERT_TRUE(puzzle->getBoard()->getIsSolved());
    getAppController()->applicationDidEnterBackground();
    EXPECT_TRUE(puzzle->getPlayTimePaused());
    // Coming to the foreground would restart the time of an unsolved puzzle; a solved one must
    // keep its final time.
    getAppController()->applicationWillEnterForeground();
    EXPECT_TRUE(puzzle->getPlayTimePaused());
}

TEST_F(GenericAppControllerTest, BackgroundWithoutPuzzleStillPostsAppClosing)
{
    // The controller is neither run nor given a puzzle, so both calls must cope without one.
    // Exactly one post also shows that the return to the foreground sends none.
    createAppController();
    int posts = 0;
    int observer = 0;
    engine::NotificationCenter::shared().addObserver(&observer, "systemAppClosing", [&](engine::Ref*) { ++posts; });
    getAppController()->applicationDidEnterBackground();
    getAppController()->applicationWillEnterForeground();
    engine::NotificationCenter::shared().removeAllObservers(&observer);
    EXPECT_EQ(posts, 1);
}

TEST_F(GenericAppControllerTest, DirectorRequestsLeaveTheDirectorAsItWas)
{
    engine::RefPtr<QVDirector> director = QVDirector::create();
    // A new director already reports itself paused, and neither a play request nor a timed pause
    // changes that.
    EXPECT_TRUE(director->isPaused());
    director->playDirector();
    director->pauseDirectorAction(0.5f);
    EXPECT_TRUE(director->isPaused());
    // No controller is created in this test, so the static calls have to work without one.
    GenericAppController::pauseDirector();
    GenericAppController::playDirector();
}

} // namespace
