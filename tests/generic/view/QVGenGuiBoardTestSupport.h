#pragma once

// A board view as small as a family view can be, a board model of any size
// whose solved and cleared states the test sets, and a fixture that opens
// the puzzle "abcx0007" (tests/fixtures/format/good-3x3.xml) with that board
// and shows the view in a running scene.

#include "generic/utils/QVAppUtils.h"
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
#include <vector>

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

// One call of a gesture operation: its name, its board point, the factor
// (handleZoomGesture) or delta (handlePanGesture), and where the cursor was
// when it came.
struct GestureCall {
    std::string name;
    engine::Point point;
    float factor = 0;
    engine::Point delta;
    engine::Point cursor;
};

// Cells of `cellSize` points. Every gesture operation is recorded in
// `gestures`; the five abstract ones answer from `answers` (all false unless
// the test says otherwise), the others keep the base behaviour. With
// `withCursor` it makes its cursor before the base set-up runs, the way the
// family view does.
class TestBoard : public QVGenGuiBoard {
public:
    static TestBoard* create(int cellSize = 32, bool withCursor = true)
    {
        auto* view = engine::autoreleased(new TestBoard(cellSize, withCursor));
        return view->init() ? view : nullptr;
    }

    struct Answers {
        bool begin = false;
        bool drag = false;
        bool press = false;
        bool tap = false;
        bool end = false;
        bool multiBegin = true;
    };

    int getCellSize() const override { return cellSize_; }
    bool handleBeginGesture(engine::Point point) override { return record("handleBeginGesture", point, answers.begin); }
    bool handleDragGesture(engine::Point point) override { return record("handleDragGesture", point, answers.drag); }
    bool handlePressGesture(engine::Point point) override { return record("handlePressGesture", point, answers.press); }
    bool handleTapGesture(engine::Point point) override { return record("handleTapGesture", point, answers.tap); }
    bool handleEndGesture(engine::Point point) override { return record("handleEndGesture", point, answers.end); }
    bool handleMultiBeginGesture(engine::Point point) override
    {
        return record("handleMultiBeginGesture", point, answers.multiBegin);
    }
    bool handleZoomGesture(engine::Point point, float factor) override
    {
        gestures.push_back({"handleZoomGesture", point, factor, {}, cursorPoint()});
        return QVGenGuiBoard::handleZoomGesture(point, factor);
    }
    bool handlePanGesture(engine::Point point, engine::Point delta) override
    {
        gestures.push_back({"handlePanGesture", point, 0, delta, cursorPoint()});
        return QVGenGuiBoard::handlePanGesture(point, delta);
    }
    bool handleMultiEndGesture(engine::Point point) override { return record("handleMultiEndGesture", point, true); }
    void detectedTapGesture(engine::Point point) override { record("detectedTapGesture", point, false); }
    void detectedPressGesture(engine::Point point) override { record("detectedPressGesture", point, false); }
    void detectedDragGesture(engine::Point point) override { record("detectedDragGesture", point, false); }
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

    // The names of the recorded calls, in order.
    std::vector<std::string> gestureNames() const
    {
        std::vector<std::string> names;
        for (const auto& call : gestures)
            names.push_back(call.name);
        return names;
    }
    // The recorded calls of one operation, in order.
    std::vector<GestureCall> callsOf(const std::string& name) const
    {
        std::vector<GestureCall> calls;
        for (const auto& call : gestures)
            if (call.name == name)
                calls.push_back(call);
        return calls;
    }

    using QVGenGuiBoard::boardMargin;
    using QVGenGuiBoard::dragThreshold;
    using QVGenGuiBoard::firstMoveOffset;
    using QVGenGuiBoard::firstTouch;
    using QVGenGuiBoard::firstTouchStart;
    using QVGenGuiBoard::gestureKind;
    using QVGenGuiBoard::gesturePoint;
    using QVGenGuiBoard::isCursorTipPending;
    using QVGenGuiBoard::isFingerTap;
    using QVGenGuiBoard::isFitZoom;
    using QVGenGuiBoard::isGestureActive;
    using QVGenGuiBoard::isLongPressPending;
    using QVGenGuiBoard::isOneFingerPan;
    using QVGenGuiBoard::isPanning;
    using QVGenGuiBoard::isTapCandidate;
    using QVGenGuiBoard::isZooming;
    using QVGenGuiBoard::longPressDelay;
    using QVGenGuiBoard::pinchFactor;
    using QVGenGuiBoard::pinchReferenceDistance;
    using QVGenGuiBoard::secondTouch;
    using QVGenGuiBoard::smoothedRadial;
    using QVGenGuiBoard::smoothedTangential;
    using QVGenGuiBoard::smoothedTranslation;
    using QVGenGuiBoard::tapDistance;
    using QVGenGuiBoard::tapTime;

    Answers answers;
    std::vector<GestureCall> gestures;
    int preferencesUpdates = 0;
    int initializations = 0;
    int snaps = 0;

private:
    TestBoard(int cellSize, bool withCursor) : cellSize_(cellSize), withCursor_(withCursor) {}
    bool record(const char* name, engine::Point point, bool answer)
    {
        gestures.push_back({name, point, 0, {}, cursorPoint()});
        return answer;
    }
    engine::Point cursorPoint() const { return getCursor() ? getCursor()->getPosition() : engine::Point(); }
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
