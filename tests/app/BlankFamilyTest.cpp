// A second family, registered by the test alone, runs through the same
// application as the product's: opened through the puzzle document, shown
// in the controller's board scene by its own board view, tapped through the
// renderer's touch entry points, and written back at the background; and the
// scripted host of `dapplo run` drives it as it drives the product's.

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/utils/QVAppUtils.h"
#include "tools/dapplo/ScriptedHost.h"

#include "tests/app/AppTestSupport.h"
#include "tests/app/blankfamily/BlankFamily.h"

#include <cmath>
#include <sstream>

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

// The registration of whatever ran before, back at the end of the test.
class RegisteredFamilyScope {
public:
    explicit RegisteredFamilyScope(const QVGenFamily& family) : previous_(getRegisteredFamily())
    {
        registerFamily(family);
    }
    ~RegisteredFamilyScope() { registerFamily(previous_); }
    RegisteredFamilyScope(const RegisteredFamilyScope&) = delete;
    RegisteredFamilyScope& operator=(const RegisteredFamilyScope&) = delete;

private:
    QVGenFamily previous_;
};

TEST(BlankFamilyScriptedHostTest, TheScriptedHostDrivesItFromLoadToBackground)
{
    engine::AutoreleasePool pool;
    testing_support::TempDataDir dataDir;
    RegisteredFamilyScope scope(blank_family::blankFamily());
    const std::string file = dataDir.path() + "blank.xml";
    testing_support::writeWholeFile(file, kBlankPuzzle);

    std::ostringstream out;
    auto take = [&out] {
        std::string taken = out.str();
        out.str("");
        return taken;
    };
    ScriptedHost host(out, ScriptedHost::Options{dataDir.path(), "blank"});
    host.runLine("install " + file);
    host.runLine("set-puzzle blankx0001");
    host.runLine("load");
    host.runLine("frame 3");
    host.runLine("frame");
    auto* view = dynamic_cast<blank_family::BlankGuiBoard*>(getRunningSceneBoardView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(take(), "{\"native\": \"nativeSetPuzzle\", \"result\": null}\n"
                      "{\"host\": \"com/quorvelpuzzles/generic/GenAppUtils\", \"method\": \"getDeviceDensity\", \"args\": []}\n"
                      "{\"host\": \"com/quorvelpuzzles/generic/GenPuzzleActivity\", \"method\": \"onNativePuzzleChanged\", \"args\": [0]}\n"
                      "{\"host\": \"com/quorvelpuzzles/generic/GenAppUtils\", \"method\": \"isDeviceTablet\", \"args\": []}\n"
                      "{\"host\": \"com/quorvelpuzzles/generic/GenPuzzleActivity\", \"method\": \"onNativePuzzleChanged\", \"args\": [5]}\n");

    // A tap on cell 5, in the view coordinates of the surface.
    engine::Point cell =
        engine::Director::shared().convertToUI(view->convertToWorldSpace(view->getCellCenterByIndex(5)));
    const std::string at = " 1 " + std::to_string(std::lround(cell.x)) + " " + std::to_string(std::lround(cell.y));
    host.runLine("touch-began" + at);
    host.runLine("touch-ended" + at);
    host.runLine("frame");
    host.runLine("call nativeHasUndo");
    auto* board = dynamic_cast<blank_family::BlankModelBoard*>(QVGenPuzzle::mainPuzzle()->getBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(view->taps, 1);
    EXPECT_EQ(board->getCellCurrent(5), 1);
    // The family has no assistant: the generic board's answers.
    host.runLine("call nativeGetNextMoveHintCategory");
    host.runLine("debug hint-commit");
    // The undo notification reaches the family, whose view, unlike the
    // product's, does not take it up: the history keeps the tap.
    host.runLine("call nativeUndo");
    host.runLine("frame");
    host.runLine("call nativeHasUndo");
    EXPECT_EQ(board->getCellCurrent(5), 1);
    // The board scene drawn on the family's colour.
    const std::string picture = dataDir.path() + "blank.png";
    host.runLine("render " + picture);
    host.runLine("background");
    EXPECT_EQ(take(), "{\"host\": \"com/quorvelpuzzles/generic/GenPuzzleActivity\", \"method\": \"onNativePuzzleChanged\", \"args\": [1]}\n"
                      "{\"native\": \"nativeHasUndo\", \"result\": true}\n"
                      "{\"native\": \"nativeGetNextMoveHintCategory\", \"result\": -1}\n"
                      "{\"error\": \"debug hint-commit: no current move hint (ask nativeGetNextMoveHintCategory first)\", \"line\": 11}\n"
                      "{\"native\": \"nativeUndo\", \"result\": null}\n"
                      "{\"native\": \"nativeHasUndo\", \"result\": true}\n"
                      "{\"render\": \"" + picture + "\", \"width\": 1080, \"height\": 1920}\n");
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithPngFile(picture));
    const std::uint8_t* corner = image->getData().data();
    EXPECT_EQ((engine::Color4B{corner[0], corner[1], corner[2], corner[3]}), (engine::Color4B{0x80, 0x80, 0x80, 0xFF}));

    // The background wrote the family's save, its undo queue with the tap,
    // and its view state, under the family's own name.
    const std::string directory = dataDir.path() + "blank/puzzles/blankx00/blankx0001";
    for (const char* name : {"/save.xml", "/queue.xml", "/gui.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(directory + name));
    }
    EXPECT_NE(testing_support::readWholeFile(directory + "/queue.xml")
                  .find("cellIndex=\"5\" fromValue=\"-1\" toValue=\"1\""),
              std::string::npos);
}

} // namespace
