#pragma once

// The product board view on a small real puzzle, for the view's tests.
//
// tests/fixtures/view/arrow-5x5.xml is a 5 × 5 Dapplo puzzle with one
// solution (an arrow pointing up) and a palette of cream (0, FFF4D6) and dark
// blue (1, 1F3A93):
//
//   clues                 solution
//    1  .  4  .  1         0 0 1 0 0
//    .  .  .  .  .         0 1 1 1 0
//    3  .  7  .  3         1 1 1 1 1
//    .  .  .  .  .         0 0 1 0 0
//    0  .  2  .  0         0 0 1 0 0
//
// The two 0 clues in the bottom corners are the ones auto-completion fills
// (their blocks become marked); no other clue allows a single filling.
//
// DapploBoardViewTest opens it through the puzzle document with the
// product's factory (identifier "dapplov0501", its directory under a fresh
// writable path), shows a DapploBoardProbe (a QVDapploGuiBoard that only
// makes its protected state visible to tests) in a running scene and runs
// the one frame after which the view has set itself up. The host answers a
// phone with a device density of 2.

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/view/QVGenGuiBoard.h"
#include "generic/view/QVGenGuiUtils.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace dapplo_view_testing {

// The product view with its protected state and helpers in reach of the
// tests. It adds no behaviour: whatever it does, QVDapploGuiBoard does.
class DapploBoardProbe : public QVDapploGuiBoard {
public:
    // Autoreleased; null when the creation step fails.
    static DapploBoardProbe* create()
    {
        auto* view = new DapploBoardProbe();
        if (!view->init()) {
            view->release();
            return nullptr;
        }
        return engine::autoreleased(view);
    }

    // The view's own state.
    using QVDapploGuiBoard::animatedCells;
    using QVDapploGuiBoard::appliedValue;
    using QVDapploGuiBoard::boardCorners;
    using QVDapploGuiBoard::cellSquares;
    using QVDapploGuiBoard::digitTextures;
    using QVDapploGuiBoard::dirtyHints;
    using QVDapploGuiBoard::dirtyMaxCol;
    using QVDapploGuiBoard::dirtyMaxRow;
    using QVDapploGuiBoard::dirtyMinCol;
    using QVDapploGuiBoard::dirtyMinRow;
    using QVDapploGuiBoard::dragFrameContainer;
    using QVDapploGuiBoard::dragFrames;
    using QVDapploGuiBoard::errorColor;
    using QVDapploGuiBoard::errorLayer;
    using QVDapploGuiBoard::hintSprites;
    using QVDapploGuiBoard::isAutoFill;
    using QVDapploGuiBoard::isLongPressPan;
    using QVDapploGuiBoard::isMultiTapActive;
    using QVDapploGuiBoard::isPanned;
    using QVDapploGuiBoard::isPrecisionCursor;
    using QVDapploGuiBoard::isShowErrors;
    using QVDapploGuiBoard::isSmartFill;
    using QVDapploGuiBoard::isTapCycleOpen;
    using QVDapploGuiBoard::isTouchPending;
    using QVDapploGuiBoard::markContainer;
    using QVDapploGuiBoard::markNodes;
    using QVDapploGuiBoard::markStamp;
    using QVDapploGuiBoard::moveHintCells;
    using QVDapploGuiBoard::paintValue;
    using QVDapploGuiBoard::paletteColors;
    using QVDapploGuiBoard::savedCursorTip;
    using QVDapploGuiBoard::shownErrorsCount;
    using QVDapploGuiBoard::squareBatch;
    using QVDapploGuiBoard::squareStamp;
    using QVDapploGuiBoard::startCellValue;
    using QVDapploGuiBoard::tapCycleCount;
    using QVDapploGuiBoard::touchStartPoint;
    // The view's helpers.
    using QVDapploGuiBoard::cellOrigin;
    using QVDapploGuiBoard::cellValue;
    using QVDapploGuiBoard::isClue;
    using QVDapploGuiBoard::paletteColor;
    using QVDapploGuiBoard::resetTapCycle;
    // The framework's gesture state.
    using QVGenGuiBoard::cursorBounds;
    using QVGenGuiBoard::dragThreshold;
    using QVGenGuiBoard::firstTouchStart;
    using QVGenGuiBoard::isCursorTipPending;
    using QVGenGuiBoard::isFingerTap;
    using QVGenGuiBoard::isGestureActive;
    using QVGenGuiBoard::isLongPressPending;
    using QVGenGuiBoard::isOneFingerPan;
    using QVGenGuiBoard::longPressDelay;
    using QVGenGuiBoard::tapTime;

protected:
    DapploBoardProbe() = default;
};

// Public, so that the rows of a test's table can call the helpers too.
class DapploBoardViewTest : public testing::Test {
public:
    static constexpr const char* puzzleId = "dapplov0501";
    static constexpr float frameSeconds = 1 / 60.0f;

    void SetUp() override
    {
        testing_support::installDapploHost(backend);
        backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                               [](const host::HostArguments&) { return host::HostValue(false); });
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                               [](const host::HostArguments&) { return host::HostValue(2.0f); });
        QVDapploPuzzleFactory::initSharedFactory();
        QVGenGuiUtils::resetZoomFactorForTesting();
        engine::Settings::shared().reset();
        engine::Director::shared().setFrameSize({480, 800});
    }
    void TearDown() override
    {
        engine::Director::shared().reset();
        QVGenGuiBoard::setDirectorHandlers(nullptr, nullptr);
        testing_support::removeDapploHost();
        QVGenGuiUtils::resetZoomFactorForTesting();
        engine::Settings::shared().reset();
    }

    // Opens a puzzle file (a path under tests/fixtures) as the main puzzle,
    // with the progress of `saveFixture` (also under tests/fixtures) when
    // one is named. Null when the document has no Dapplo board.
    QVDapploModelBoard* open(const std::string& puzzleFixture = "view/arrow-5x5.xml",
                             const std::string& saveFixture = "")
    {
        std::string savePath = puzzleDir() + "/save.xml";
        if (!saveFixture.empty())
            testing_support::writeWholeFile(savePath,
                                            testing_support::readWholeFile(testing_support::fixturePath(saveFixture)));
        QVGenPuzzle* puzzle =
            testing_support::loadPuzzleDocument(testing_support::fixturePath(puzzleFixture), savePath, puzzleId);
        model = puzzle ? dynamic_cast<QVDapploModelBoard*>(puzzle->getBoard()) : nullptr;
        return model;
    }

    // Creates the view in a running scene and runs the one frame after
    // which it has set itself up. Opens the fixture puzzle first when no
    // puzzle is open.
    DapploBoardProbe* show()
    {
        if (!model)
            open();
        view = DapploBoardProbe::create();
        if (!view)
            return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view);
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().mainLoop(1 / 40.0f);
        return view;
    }

    // Frame steps of `seconds` each: scheduled calls and actions advance.
    void runFrames(int count, float seconds = frameSeconds)
    {
        for (int i = 0; i < count; ++i)
            engine::Director::shared().mainLoop(seconds);
    }

    int cellAt(int row, int col) const { return model ? model->getCellIndex(row, col) : -1; }

    // One change through the model, recorded in the history (it posts
    // "modelboard_cellChanged" as a gesture's change does).
    void setCell(int cell, int value) { model->setCellCurrent(cell, value, true, nullptr); }
    // The same inside its own history group: one undo step, as a tap makes.
    void setCellInGroup(int cell, int value)
    {
        model->startHistoryGroup();
        model->setCellCurrent(cell, value, true, nullptr);
        model->endHistoryGroup();
    }
    // Paints or marks every cell as the solution says (the last change
    // solves the board).
    void solveBySetting()
    {
        for (int i = 0; i < model->getCellsCount(); ++i)
            if (model->getCellCurrent(i) != model->getCellSolution(i))
                setCell(i, model->getCellSolution(i));
    }

    // What the host does when the player changes a setting.
    void setSetting(const std::string& key, bool value)
    {
        engine::Settings::shared().setBoolForKey(key, value);
        engine::NotificationCenter::shared().postNotification(NOTIFY_ACTION_PREFERENCES_CHANGED);
    }
    // Stores a setting without telling the view (for settings in place
    // before the view is shown).
    static void storeSetting(const std::string& key, bool value)
    {
        engine::Settings::shared().setBoolForKey(key, value);
    }

    void post(const char* name) { engine::NotificationCenter::shared().postNotification(name); }

    std::string puzzleDir() const { return dir.path() + "dapplo/puzzles/dapplov05/dapplov0501"; }

    engine::AutoreleasePool pool;
    testing_support::TempDataDir dir;
    host::InProcessBackend backend;
    QVDapploModelBoard* model = nullptr;
    DapploBoardProbe* view = nullptr;
};

} // namespace dapplo_view_testing
