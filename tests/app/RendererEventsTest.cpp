#include "app/RendererEvents.h"

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/NativeInterface.h"
#include "app/Surface.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "generic/view/QVGenGuiBoard.h"

#include "tests/app/AppTestSupport.h"

#include <limits>

using Calls = std::vector<std::string>;

namespace {

class RendererEventsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        installFixture("jvmx0001");
    }
    void TearDown() override
    {
        engine::Scheduler::shared().unscheduleAllForTarget(this);
        engine::Settings::shared().reset();
        AppTest::TearDown();
    }
    // The view location of the centre of cell `index` of the board view.
    static engine::Point viewLocationOfCell(QVGenGuiBoard* view, int index)
    {
        return engine::Director::shared().convertToUI(view->convertToWorldSpace(view->getCellCenterByIndex(index)));
    }

    engine::ManualClock clock;
};

TEST_F(RendererEventsTest, BeforeTheFirstSurfaceNothingHappens)
{
    onRendererDrawFrame();
    onRendererPause();
    onRendererResume();
    onRendererTouchBegan(1, 10, 10);
    onRendererTouchEnded(1, 10, 10);
    EXPECT_EQ(engine::Director::shared().getTotalFrames(), 0u);
    EXPECT_EQ(takeHostCalls(), Calls{});
}

// The phone's session from the first frame to the background and back.
TEST_F(RendererEventsTest, FramesTouchesAndTheBackgroundReachTheCore)
{
    std::vector<float> steps;
    engine::Scheduler::shared().scheduleUpdate(this, 0, [&](float dt) { steps.push_back(dt); });
    nativeSetPuzzle("jvmx0001");
    onSurfaceCreated(480, 800);
    takeHostCalls();

    // The first frame sets the board view up: code 5.
    clock.advance(3);
    onRendererDrawFrame();
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(5)"});
    QVGenGuiBoard* view = getRunningSceneBoardView();
    ASSERT_NE(view, nullptr);

    // A finger tap on cell 4 paints it: code 1.
    engine::Settings::shared().setBoolForKey("Settings-PrecisionCursor", false);
    nativeSettingsChanged();
    engine::Point cell = viewLocationOfCell(view, 4);
    clock.advance(0.025);
    onRendererDrawFrame();
    onRendererTouchBegan(1, cell.x, cell.y);
    onRendererTouchEnded(1, cell.x, cell.y);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
    EXPECT_TRUE(nativeHasUndo());

    // Locations that are no numbers never reach a layer.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    onRendererTouchBegan(2, nan, cell.y);
    onRendererTouchEnded(2, cell.x, inf);
    EXPECT_EQ(takeHostCalls(), Calls{});

    // The background writes every file and stops the clock.
    clock.advance(10);
    onRendererPause();
    for (const char* file : {"/save.xml", "/queue.xml", "/gui.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(puzzleDir("jvmx0001") + file));
    }
    std::int64_t played = nativeGetPlayTime();
    clock.advance(100);
    EXPECT_EQ(nativeGetPlayTime(), played);

    // Back again: the clock runs, and the time away is no frame's.
    onRendererResume();
    clock.advance(2);
    EXPECT_EQ(nativeGetPlayTime(), played + 2);
    onRendererDrawFrame();
    clock.advance(0.5);
    onRendererDrawFrame();
    EXPECT_EQ(steps, (std::vector<float>{0, 0.025f, 0, 0.5f}));
}

} // namespace
