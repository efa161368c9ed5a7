// A second family, registered by the test alone, runs through the same
// application as the product's: opened through the puzzle document, shown
// in the controller's board scene by its own board view, tapped through the
// renderer's touch entry points, and written back at the background.

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/utils/QVAppUtils.h"

#include "tests/app/AppTestSupport.h"
#include "tests/app/blankfamily/BlankFamily.h"

using Calls = std::vector<std::string>;

namespace {

const char* const kBlankPuzzle = R"(<?xml version="1.0" encoding="UTF-8"?>
<puzzle>
	<header>
		<guid>blank-family-0001</guid>
		<serialNumber>0001</serialNumber>
		<formatVersion major="1" minor="0"/>
		<code family="blank" variant="x" model="1"/>
	</header>
	<data>
		<dimensions width="4" height="3"/>
	</data>
</puzzle>
)";

class BlankFamilyTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerFamily(blank_family::blankFamily());
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                               [](const host::HostArguments&) { return host::HostValue(false); });
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                               [](const host::HostArguments&) { return host::HostValue(2.0f); });
        testing_support::writeWholeFile(puzzleDir("blankx0001") + "/caf.xml", kBlankPuzzle);
    }
    void TearDown() override
    {
        engine::Settings::shared().reset();
        AppTest::TearDown();
    }

    engine::ManualClock clock;
};

TEST_F(BlankFamilyTest, OpensShowsPaintsAndSavesThroughTheGenericApplication)
{
    nativeSetPuzzle("blankx0001");
    onSurfaceCreated(480, 800);
    GenericAppController* controller = getAppController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getFamilyColorMid(), 0x808080FFu);

    // The document read the family's file into the family's board.
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->getIsPuzzleRead());
    EXPECT_EQ(puzzle->getPuzzleId()->str(), "blankx0001");
    auto* board = dynamic_cast<blank_family::BlankModelBoard*>(puzzle->getBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getRowsCount(), 3);
    EXPECT_EQ(board->getColsCount(), 4);

    // The board scene shows the family's view, set up at the first frame.
    clock.advance(3);
    onRendererDrawFrame();
    auto* view = dynamic_cast<blank_family::BlankGuiBoard*>(getRunningSceneBoardView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(controller->getGuiBoardScene()->getChildByTag(0), view);
    takeHostCalls();

    // A finger tap on cell 5 paints it, and the host hears of the change.
    clock.advance(3);
    onRendererDrawFrame();
    engine::Point cell =
        engine::Director::shared().convertToUI(view->convertToWorldSpace(view->getCellCenterByIndex(5)));
    onRendererTouchBegan(1, cell.x, cell.y);
    onRendererTouchEnded(1, cell.x, cell.y);
    EXPECT_EQ(view->taps, 1);
    EXPECT_EQ(board->getCellCurrent(5), 1);
    EXPECT_EQ(takeHostCalls(), Calls{"onNativePuzzleChanged(1)"});
    EXPECT_TRUE(nativeHasUndo());
    // The family has no smart fill: the generic answer.
    EXPECT_FALSE(nativeIsSmartFill());

    // The background writes the family's save, undo queue and view state.
    onRendererPause();
    for (const char* file : {"/save.xml", "/queue.xml", "/gui.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(puzzleDir("blankx0001") + file));
    }
}

} // namespace
