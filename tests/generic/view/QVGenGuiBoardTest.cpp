/*
 * Drives a board view through its life outside touch handling: creation, delayed set-up,
 * notifications, closing and destruction. Each test first opens a 15 × 15 board as the main
 * puzzle, because a new view takes its model from there. Effects are read from the counters of
 * TestBoard, from a recorder of the loaded notification and from the gui.xml file that set-up and
 * closing write. Notifications are posted directly, and their effects are checked as soon as the
 * post returns.
 */
#include "generic/view/QVGenGuiBoard.h"

#include "engine/actions/Spawn.h"
#include "engine/base/Settings.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <filesystem>
#include <vector>

using board_view_testing::BoardViewTest;
using board_view_testing::TestBoard;
using engine::Point;

namespace {

class QVGenGuiBoardTest : public BoardViewTest {
protected:
    void post(const char* name) { engine::NotificationCenter::shared().postNotification(name); }
};

// Collects the payloads of "systemPuzzleLoaded".
class LoadedRecorder {
public:
    // The recorder must exist before the frame or post under test, since it misses earlier
    // notifications. Its address is the key under which the destructor unregisters the lambda,
    // which holds that same address.
    LoadedRecorder()
    {
        engine::NotificationCenter::shared().addObserver(this, NOTIFY_SYSTEM_PUZZLE_LOADED,
                                                         [this](engine::Ref* payload) { payloads.push_back(payload); });
    }
    ~LoadedRecorder() { engine::NotificationCenter::shared().removeAllObservers(this); }
    // Not retained: the pointers serve only for identity checks against the view.
    std::vector<engine::Ref*> payloads;
};

} // namespace

TEST_F(QVGenGuiBoardTest, SetsItselfUpOneFrameAfterCreation)
{
    open(15, 15);
    LoadedRecorder loaded;
    TestBoard* view = TestBoard::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(view);
    engine::Director::shared().runWithScene(scene);

    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(view->initializations, 0);
    // The file's absence here shows that set-up writes it, not creation.
    EXPECT_FALSE(std::filesystem::exists(guiPath()));

    engine::Director::shared().mainLoop(1 / 40.0f);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_EQ(view->initializations, 1);
    ASSERT_EQ(loaded.payloads.size(), 1u);
    EXPECT_EQ(loaded.payloads[0], view);
    EXPECT_TRUE(std::filesystem::exists(guiPath()));

    engine::Director::shared().mainLoop(1 / 40.0f);
    EXPECT_EQ(view->initializations, 1) << "once only";
}

TEST_F(QVGenGuiBoardTest, CreationStepSetsTheThresholdsAndTakesTheMainPuzzlesBoard)
{
    QVGenModelBoard* board = open(15, 15);
    TestBoard* view = TestBoard::create();
    EXPECT_EQ(view->getModelBoard(), board);
    EXPECT_EQ(view->getAnchorPoint(), (Point{0, 0}));
    EXPECT_FLOAT_EQ(view->getBoardMargin(), 20);
    EXPECT_FLOAT_EQ(view->dragThreshold, 20) << "10 × density 2";
    EXPECT_FLOAT_EQ(view->tapDistance, 40);
    EXPECT_FLOAT_EQ(view->tapTime, 0.3f);
    EXPECT_FLOAT_EQ(view->longPressDelay, 0.35f);
    EXPECT_TRUE(view->isCursorTipPending);
    EXPECT_TRUE(view->getIsFitZoom());
    EXPECT_EQ(view->getBottomInset(), 0);
    view->setBottomInset(48);
    EXPECT_EQ(view->getBottomInset(), 48);

    engine::Settings::shared().setBoolForKey("CursorTipWasShown", true);
    EXPECT_FALSE(TestBoard::create()->isCursorTipPending);
    engine::Settings::shared().reset();
}

TEST_F(QVGenGuiBoardTest, PreferencesAndReloadingReachTheFamilyViewUntilObserversAreRemoved)
{
    open(15, 15);
    TestBoard* view = show();
    LoadedRecorder loaded;
    // Set-up may already have counted updates, so the checks below are relative to this value.
    int updates = view->preferencesUpdates;

    post("preferencesChanged");
    EXPECT_EQ(view->preferencesUpdates, updates + 1);
    post(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    EXPECT_EQ(view->preferencesUpdates, updates + 2);
    ASSERT_EQ(loaded.payloads.size(), 1u);
    EXPECT_EQ(loaded.payloads[0], view);

    view->removeAllObservers();
    // Showing the view wrote this file. With it gone, its absence at the end proves that the
    // closing notification no longer reaches the view.
    std::filesystem::remove(guiPath());
    post("preferencesChanged");
    post(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(view->preferencesUpdates, updates + 2);
    EXPECT_EQ(loaded.payloads.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(guiPath()));
}

TEST_F(QVGenGuiBoardTest, ClosingDuringAnAnimationSettlesAtTheMinimumZoomAndPausesTheDirector)
{
    int pauses = 0;
    QVGenGuiBoard::setDirectorHandlers([&pauses] { ++pauses; }, nullptr);
    open(15, 15);
    TestBoard* view = show();
    engine::Array* actions = engine::Array::create();
    // Given an array, zoom adds its animations there instead of running them, so the test has to
    // run them itself.
    view->zoom(3, Point(), actions);
    view->runAction(engine::Spawn::createWithArray(actions));
    // Short enough to leave the zoom to 3 unfinished, which the assertion below confirms before
    // closing is tested.
    engine::Director::shared().mainLoop(0.05f);
    ASSERT_GT(view->getNumberOfRunningActions(), 0);

    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0);
    // Neither the target 3 nor the fit zoom of 440 / 480, about 0.917: the 480-point board ends
    // 382.5 points wide. The value is exactly 51 / 64, so the saved text can be compared
    // literally.
    EXPECT_FLOAT_EQ(view->getScale(), 0.796875f);
    EXPECT_EQ(pauses, 1);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(guiPath().c_str()));
    EXPECT_STREQ(document.child("gui").child("Scale").attribute("value").value(), "0.796875");
}

TEST_F(QVGenGuiBoardTest, ADestroyedViewNoLongerObserves)
{
    open(15, 15);
    {
        // Nothing else retains the view, so it dies with this pool at the end of the block. In the
        // fixture's pool it would outlive the posts below.
        engine::AutoreleasePool inner;
        TestBoard::create();
    }
    std::filesystem::remove(guiPath());
    post(NOTIFY_SYSTEM_APP_CLOSING);
    post("preferencesChanged");
    EXPECT_FALSE(std::filesystem::exists(guiPath()));
}
