#pragma once

// A board view as small as a family view can be, a board model of any size
// whose solved and cleared states the test sets, and a fixture that opens
// the puzzle "abcx0007" (tests/fixtures/format/good-3x3.xml) with that board
// and shows the view in a running scene.

#include "app/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/view/QVGenGuiBoard.h"
#include "generic/view/QVGenGuiCursor.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace board_view_testing {

// rows × cols undecided cells whatever the puzzle file says.
class SizedBoard : public QVGenModelBoard {
public:
    SizedBoard(int rows, int cols) : rows_(rows), cols_(cols) {}
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override
    {
        if (!QVGenModelBoard::init(data, save))
            return false;
        int k = 0;
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c, ++k) {
                solutionValues_->addObject(engine::Integer::create(1));
                currentValues_->addObject(engine::Integer::create(-1));
                initialValues_->addObject(engine::Integer::create(-1));
                setCellIndex(k, r, c);
            }
        }
        calculateSolvedCellsCount();
        return true;
    }
    bool getIsSolved() const override { return solved; }
    bool getIsCleared() const override { return cleared; }
    bool solved = false;
    bool cleared = false;

private:
    int rows_, cols_;
};

class SizedFactory : public QVGenPuzzleFactory {
public:
    QVGenModelBoard* createModelBoard() override
    {
        auto* board = engine::autoreleased(new SizedBoard(rows, cols));
        board->solved = solved;
        board->cleared = cleared;
        return board;
    }
    QVGenFormatPuzzle* createFormatPuzzle() override { return QVGenFormatPuzzle::create(); }
    QVGenFormatSave* createFormatSave() override { return QVGenFormatSave::create(); }
    int rows = 15, cols = 15;
    bool solved = false, cleared = false;
};

// Cells of `cellSize` points; gestures refused. With `withCursor` it makes
// its cursor before the base set-up runs, the way the family view does.
class TestBoard : public QVGenGuiBoard {
public:
    static TestBoard* create(int cellSize = 32, bool withCursor = true)
    {
        auto* view = engine::autoreleased(new TestBoard(cellSize, withCursor));
        return view->init() ? view : nullptr;
    }

    int getCellSize() const override { return cellSize_; }
    bool handleBeginGesture(engine::Point) override { return false; }
    bool handleDragGesture(engine::Point) override { return false; }
    bool handlePressGesture(engine::Point) override { return false; }
    bool handleTapGesture(engine::Point) override { return false; }
    bool handleEndGesture(engine::Point) override { return false; }
    void updatePreferences() override { ++preferencesUpdates; }
    void initializeGui() override
    {
        if (withCursor_) {
            QVGenGuiCursor* made = QVGenGuiCursor::create();
            addChild(made, 1);
            setCursor(made);
        }
        ++initializations;
        QVGenGuiBoard::initializeGui();
    }
    void snapCursor() override { ++snaps; }

    using QVGenGuiBoard::boardMargin;
    using QVGenGuiBoard::dragThreshold;
    using QVGenGuiBoard::isCursorTipPending;
    using QVGenGuiBoard::isFitZoom;
    using QVGenGuiBoard::longPressDelay;
    using QVGenGuiBoard::tapDistance;
    using QVGenGuiBoard::tapTime;

    int preferencesUpdates = 0;
    int initializations = 0;
    int snaps = 0;

private:
    TestBoard(int cellSize, bool withCursor) : cellSize_(cellSize), withCursor_(withCursor) {}
    int cellSize_;
    bool withCursor_;
};

// True when a captured line contains `part`.
inline bool loggedPart(const testing_support::LogCapture& log, const std::string& part)
{
    for (const auto& line : log.lines())
        if (line.message.find(part) != std::string::npos)
            return true;
    return false;
}

// Positions come out of float arithmetic (a fit zoom of 440 / 480 puts the
// board at 19.99999): compare to a thousandth of a point.
#define EXPECT_POINT_NEAR(actual, expected)                                                                           \
    do {                                                                                                               \
        engine::Point actualPoint = (actual), expectedPoint = (expected);                                             \
        EXPECT_NEAR(actualPoint.x, expectedPoint.x, 1e-3);                                                             \
        EXPECT_NEAR(actualPoint.y, expectedPoint.y, 1e-3);                                                             \
    } while (false)

class BoardViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::installDapploHost(backend);
        backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                               [this](const host::HostArguments&) { return host::HostValue(tablet); });
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                               [](const host::HostArguments&) { return host::HostValue(2.0f); });
        factory = engine::makeRef<SizedFactory>();
        QVGenPuzzleFactory::setSharedFactory(factory);
        setWindow(480, 800);
    }
    void TearDown() override
    {
        engine::Director::shared().reset();
        QVGenGuiBoard::setDirectorHandlers(nullptr, nullptr);
        testing_support::removeDapploHost();
        factory = nullptr;
    }

    void setWindow(float width, float height) { engine::Director::shared().setFrameSize({width, height}); }

    // Makes the fixture puzzle the main puzzle with a rows × cols board.
    SizedBoard* open(int rows, int cols, bool solved = false, bool cleared = false,
                     const std::string& puzzleFile = testing_support::fixturePath("format/good-3x3.xml"))
    {
        factory->rows = rows;
        factory->cols = cols;
        factory->solved = solved;
        factory->cleared = cleared;
        testing_support::loadPuzzleDocument(puzzleFile, puzzleDir() + "/save.xml", "abcx0007");
        return static_cast<SizedBoard*>(QVGenPuzzle::mainPuzzle()->getBoard());
    }

    // Creates the view in a running scene and runs the one frame after
    // which it has set itself up.
    TestBoard* show(int cellSize = 32, bool withCursor = true)
    {
        TestBoard* view = TestBoard::create(cellSize, withCursor);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view);
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().mainLoop(1 / 40.0f);
        return view;
    }

    std::string puzzleDir() const { return dir.path() + "dapplo/puzzles/abcx00/abcx0007"; }
    std::string guiPath() const { return puzzleDir() + "/gui.xml"; }

    engine::AutoreleasePool pool;
    testing_support::TempDataDir dir;
    host::InProcessBackend backend;
    engine::RefPtr<SizedFactory> factory;
    bool tablet = false;
};

} // namespace board_view_testing
