// Plays the product board view the way a player and the host do. Each input
// opens a small real puzzle (one of the view fixtures, or a board made from
// the first bytes: size, palette, solution, which cells carry a clue), shows
// the view in a running scene, and then decodes a stream of operations:
// touches through the engine's dispatcher, whole gestures called on the
// gesture operations at points on and off the board, frames that move the
// clock (long presses, delayed calls and animations run), the host's actions
// as notifications, settings flips followed by "preferencesChanged", zoom,
// pan and rotation.
//
// After every operation the board must hold together: the model's counters
// agree with a recount, zoom and positions are finite and inside the limits,
// the tap cycle is consistent. Whenever no finger is down and no gesture is
// under way, it must also look right: no history group is left open, every
// cell square and mark shows the model's value (unless an animation or the
// move hint owns it), error marks sit only on decided wrong cells, a touch
// frame shows only while it fades, digits have the colour their block gives
// them, the cursor shows exactly with the precision cursor on an unsolved
// board. A check shows every wrong cell until something ends it, a fix
// leaves none and is one undo step, and a redo right after an undo brings
// the cells back. Every input ends with no object left alive.
//
// BOARD_VIEW_TRACE=1 prints the story of an input, operation by operation.
#include "generic/utils/QVAppUtils.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Dictionary.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"
#include "engine/base/Settings.h"
#include "engine/base/String.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureBase.h"
#include "engine/scene/TouchDispatcher.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploGuiBoard.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/view/QVGenGuiUtils.h"
#include "host/HostBridge.h"
#include "host/inprocess/InProcessBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, int cell = -1)
{
    std::fprintf(stderr, "board_view: %s", what);
    if (cell >= 0)
        std::fprintf(stderr, " (cell %d)", cell);
    std::fprintf(stderr, "\n");
    std::abort();
}

// BOARD_VIEW_TRACE=1 prints each operation as it runs, to tell the story of
// a failing input.
template <class... Args>
void trace(const char* format, Args... args)
{
    static const bool on = std::getenv("BOARD_VIEW_TRACE") != nullptr;
    if (on) {
        std::fprintf(stderr, format, args...);
        std::fprintf(stderr, "\n");
    }
}

// The product view with the state the checks and the whole-gesture calls
// need in reach. It adds no behaviour.
class FuzzBoardView : public QVDapploGuiBoard {
public:
    static FuzzBoardView* create()
    {
        auto* view = new FuzzBoardView();
        if (!view->init()) {
            view->release();
            return nullptr;
        }
        return engine::autoreleased(view);
    }
    using QVDapploGuiBoard::animatedCells;
    using QVDapploGuiBoard::cellSquares;
    using QVDapploGuiBoard::digitTextures;
    using QVDapploGuiBoard::dragFrames;
    using QVDapploGuiBoard::hintSprites;
    using QVDapploGuiBoard::markNodes;
    using QVDapploGuiBoard::paletteColors;
    using QVGenGuiBoard::isFingerTap;
    using QVGenGuiBoard::isGestureActive;
    using QVGenGuiBoard::moveCursorToCellCenterAt;

private:
    FuzzBoardView() = default;
};

// --- the puzzle

constexpr const char* puzzleId = "dapplov0501";
constexpr const char* fixtures[] = {"arrow-5x5.xml", "split-5x5.xml", "one-colour-2x2.xml"};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string gridXml(const std::vector<int>& values, int rows, int cols)
{
    std::string xml;
    for (int r = 0; r < rows; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < cols; ++c)
            xml += (c ? " " : "") + std::to_string(values[static_cast<std::size_t>(r * cols + c)]);
        xml += "</row>";
    }
    return xml;
}

// A board of at most 6 × 6 cells from the bytes: the solution one bit per
// cell, the clue cells one bit per cell, each clue the true count of its
// block (or, one board in eight, any digit: a puzzle without a solution
// that fits its clues).
std::string madePuzzle(FuzzBytes& bytes)
{
    int rows = bytes.next() % 6 + 1;
    int cols = bytes.next() % 6 + 1;
    int colours = bytes.next() % 2 + 1;
    bool wild = bytes.next() % 8 == 0;
    int cells = rows * cols;
    std::vector<int> solution(static_cast<std::size_t>(cells));
    std::vector<int> clues(static_cast<std::size_t>(cells), -1);
    int bits = 0, byte = 0;
    auto bit = [&] {
        if (bits == 0) {
            byte = bytes.next();
            bits = 8;
        }
        --bits;
        return (byte >> bits) & 1;
    };
    for (int& value : solution)
        value = bit();
    for (int k = 0; k < cells; ++k) {
        if (!bit())
            continue;
        int r = k / cols, c = k % cols, count = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (r + dr >= 0 && r + dr < rows && c + dc >= 0 && c + dc < cols)
                    count += solution[static_cast<std::size_t>((r + dr) * cols + c + dc)];
        clues[static_cast<std::size_t>(k)] = wild ? bytes.next() % 10 : count;
    }
    std::string palette = "<palette size=\"" + std::to_string(colours) + "\"><color id=\"0\" rgb=\"F4F1E8\"/>" +
                          (colours > 1 ? "<color id=\"1\" rgb=\"2B3A55\"/>" : "") + "</palette>";
    return "<?xml version=\"1.0\"?><puzzle><header><guid>fuzz-board-view</guid><serialNumber>0501</serialNumber>"
           "<formatVersion major=\"1\" minor=\"0\"/><code family=\"dapplo\" variant=\"v\" model=\"std\"/>"
           "</header><data>" +
           palette + "<source>" + gridXml(clues, rows, cols) + "</source><solution>" +
           gridXml(solution, rows, cols) + "</solution><dimensions width=\"" + std::to_string(cols) +
           "\" height=\"" + std::to_string(rows) + "\"/></data></puzzle>";
}

// --- the process: one host, one writable directory

host::InProcessBackend& backend()
{
    static host::InProcessBackend* made = [] {
        auto* backend = new host::InProcessBackend;
        backend->registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                                [](const host::HostArguments&) { return host::HostValue(std::string("dapplo")); });
        backend->registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                                [](const host::HostArguments&) { return host::HostValue(false); });
        backend->registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                                [](const host::HostArguments&) { return host::HostValue(2.0f); });
        return backend;
    }();
    return *made;
}

const std::string& writableDir()
{
    static const std::string dir = [] {
        silenceHostLog();
        return fuzzTemporaryDirectory("view");
    }();
    return dir;
}

// Phones held upright and sideways, small and large.
constexpr engine::Size windowFrames[] = {{480, 800}, {800, 480}, {320, 480}, {1080, 1920}};

// --- points

struct Play {
    FuzzBoardView* view = nullptr;
    QVDapploModelBoard* model = nullptr;
    engine::ManualClock* clock = nullptr;
    int cells = 0;
    // Where each of the two fingers is, in view coordinates.
    engine::Point fingers[2];
};

// A board point: a cell's centre or corners, the far edges, just off the
// board, far away, or anywhere in the window.
engine::Point boardPoint(Play& play, FuzzBytes& bytes)
{
    int kind = bytes.next() % 8;
    int cell = play.cells > 0 ? bytes.next() % play.cells : 0;
    float side = static_cast<float>(QVDapploGuiBoard::cellSide);
    engine::Size board = play.view->getBoardSize();
    engine::Point anchor = play.view->getCellAnchorByIdx(cell);
    switch (kind) {
    case 0:
    case 1:
    case 2:
        return anchor + engine::Point(side / 2, side / 2);
    case 3:
        return anchor;
    case 4:
        return anchor + engine::Point(side, side);
    case 5:
        return engine::Point(board.width, board.height);
    case 6:
        return engine::Point(-5.0f - static_cast<float>(cell), board.height + 3);
    default: {
        engine::Size window = play.view->getWinSize();
        engine::Point windowPoint(window.width * static_cast<float>(cell % 16) / 15,
                                  window.height * static_cast<float>(bytes.next() % 16) / 15);
        return play.view->convertToNodeSpace(windowPoint);
    }
    }
}

// A finger touches the screen only: a point outside the window moves onto
// its nearest edge.
engine::Point insideWindow(Play& play, engine::Point board)
{
    engine::Size window = play.view->getWinSize();
    engine::Point at = play.view->convertToWorldSpace(board);
    engine::Point held(std::fmin(std::fmax(at.x, 0.0f), window.width), std::fmin(std::fmax(at.y, 0.0f), window.height));
    return held == at ? board : play.view->convertToNodeSpace(held);
}

engine::Point fingerPoint(Play& play, FuzzBytes& bytes) { return insideWindow(play, boardPoint(play, bytes)); }

engine::Point viewPointOf(Play& play, engine::Point board)
{
    return engine::Director::shared().convertToUI(play.view->convertToWorldSpace(insideWindow(play, board)));
}

// --- the checks

constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B markedGrey{230, 230, 230};
constexpr engine::Color3B markGrey{120, 120, 120};

std::vector<int> cellsOf(const QVDapploModelBoard& model)
{
    std::vector<int> values;
    for (int i = 0; i < model.getCellsCount(); ++i)
        values.push_back(model.getCellCurrent(i));
    return values;
}

bool isWrong(const QVDapploModelBoard& model, int cell)
{
    int value = model.getCellCurrent(cell);
    return value >= 0 && value != model.getCellSolution(cell);
}

engine::Color3B paletteColour(const std::vector<engine::Color3B>& palette, int value)
{
    if (value >= 0 && value < static_cast<int>(palette.size()))
        return palette[static_cast<std::size_t>(value)];
    return value > 0 ? engine::Color3B{0, 0, 0} : white;
}

bool finite(engine::Point point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool isQuiet() { return engine::TouchDispatcher::shared().getTrackedTouchCount() == 0; }

void checkAlways(Play& play)
{
    QVDapploModelBoard& model = *play.model;
    int solved = 0, filled = 0;
    for (int i = 0; i < play.cells; ++i) {
        int value = model.getCellCurrent(i);
        if (value < -1 || value > 1)
            fail("a value the board cannot hold", i);
        solved += value == model.getCellSolution(i) ? 1 : 0;
        filled += value >= 0 ? 1 : 0;
    }
    if (solved != model.getSolvedCellsCount() || filled != model.getFilledCellsCount())
        fail("the model's counters disagree with the cells");
    if (model.getIsSolved() != (solved == play.cells))
        fail("solved disagrees with the cells");
    if (model.getGroupDepth() < 0)
        fail("negative group depth");

    FuzzBoardView& view = *play.view;
    if (view.getIsTapCycleOpen() != (view.getTapCycleCount() != 0))
        fail("the tap cycle is open without a count, or closed with one");
    if (!finite(view.getPosition()) || !std::isfinite(view.getScale()))
        fail("the board's place or zoom is not finite");
    if (view.getCursor() && !finite(view.getCursor()->getPosition()))
        fail("the cursor's place is not finite");
    // A thousandth of slack: the limits are recomputed in float.
    float scale = view.getScale();
    if (view.getNumberOfRunningActions() == 0 &&
        (scale < view.getMinZoom() * 0.999f || scale > view.getMaxZoom() * 1.001f)) {
        std::fprintf(stderr, "scale %g, limits %g to %g in a window of %g x %g\n", static_cast<double>(scale),
                     static_cast<double>(view.getMinZoom()), static_cast<double>(view.getMaxZoom()),
                     static_cast<double>(view.getWinSize().width), static_cast<double>(view.getWinSize().height));
        fail("the zoom lies outside its limits");
    }
}

void checkQuiet(Play& play, const std::vector<engine::Color3B>& palette)
{
    QVDapploModelBoard& model = *play.model;
    FuzzBoardView& view = *play.view;
    if (model.getIsInGroupUpdate() || model.getGroupDepth() != 0)
        fail("a history group is left open with no gesture under way");

    bool solved = model.getIsSolved();
    bool hint = view.isMoveHintShown();
    for (int cell = 0; cell < play.cells; ++cell) {
        int value = model.getCellCurrent(cell);
        engine::Sprite* square = view.getCellSquare(cell);
        QVDapploZeroXNode* mark = view.getMarkNode(cell);
        if (!square || !mark)
            fail("a cell without its square or mark", cell);
        // The move hint colours its cells, and a running tint or fade
        // passes through other colours on its way back.
        bool animated = square->getNumberOfRunningActions() > 0 || mark->getNumberOfRunningActions() > 0;
        if (!hint && !animated) {
            engine::Color3B expected = value < 0 ? white : value == 0 && !solved ? markedGrey
                                                                                  : paletteColour(palette, value);
            if (!(square->getColor() == expected))
                fail("a cell square's colour disagrees with its value", cell);
            bool marked = value == 0 && !solved;
            if (mark->isVisible() != marked)
                fail("a cell's mark shows although the cell is not marked, or is missing", cell);
            if (marked && !(mark->getColor() == markGrey))
                fail("a mark's colour is not the mark grey", cell);
        }
        if (QVDapploSquareCursor* frame = view.getDragFrame(cell))
            if (frame->isVisible() && frame->getNumberOfRunningActions() == 0)
                fail("a touch frame stays up without its fade", cell);
        if (!hint && model.getCellHint(cell) >= 0) {
            engine::Sprite* digit = view.getHintSprite(cell);
            if (!digit)
                fail("a clue without its digit", cell);
            if (digit->isVisible() == solved)
                fail("a digit shows on a solved board, or hides on an unsolved one", cell);
            if (!(digit->getColor() == view.defaultHintColor(cell)))
                fail("a digit keeps a colour its block no longer gives it", cell);
        }
    }

    if (!hint && view.getCursor() && view.getCursor()->isVisible() != (view.getIsPrecisionCursor() && !solved))
        fail("the cursor shows without the precision cursor or on a solved board, or hides with it");

    // The check's display stays whole until something ends it.
    if (view.getShownErrorsCount() > 0) {
        if (view.getShownErrorsCount() != model.getErrorsInPuzzle())
            fail("the check's count of errors is out of date");
        for (int cell = 0; cell < play.cells; ++cell)
            if (isWrong(model, cell) && !view.existsErrorInLayerForCell(cell))
                fail("a wrong cell lost its mark while the check shows", cell);
    }

    if (engine::Node* errors = view.getErrorLayer()) {
        if (solved && errors->getChildrenCount() > 0)
            fail("error marks on a solved board");
        for (const auto& child : errors->getChildren()) {
            int cell = child->getTag();
            if (cell < 0 || cell >= play.cells)
                fail("an error mark on no cell");
            if (!isWrong(model, cell))
                fail("an error mark on a cell that is undecided or right", cell);
        }
    }
}

// --- operations

void frames(Play& play, FuzzBytes& bytes)
{
    static constexpr float steps[] = {1 / 60.0f, 0.05f, 0.1f, 0.2f, 0.35f, 0.5f, 1.0f, 2.5f};
    int count = bytes.next() % 4 + 1;
    float dt = steps[bytes.next() % 8];
    trace("frames: %d of %g s", count, static_cast<double>(dt));
    for (int i = 0; i < count; ++i) {
        play.clock->advance(dt);
        engine::Director::shared().mainLoop(dt);
    }
}

void touch(Play& play, FuzzBytes& bytes)
{
    engine::TouchDispatcher& dispatcher = engine::TouchDispatcher::shared();
    int code = bytes.next();
    int id = code & 1;
    engine::Point& at = play.fingers[id];
    static constexpr const char* kinds[] = {"began", "moved", "moved a little", "ended", "ended", "cancelled"};
    int kind = (code >> 1) % 6;
    switch (kind) {
    case 0:
        at = viewPointOf(play, boardPoint(play, bytes));
        dispatcher.touchBegan(id, at);
        break;
    case 1:
        at = viewPointOf(play, boardPoint(play, bytes));
        dispatcher.touchMoved(id, at);
        break;
    case 2: {
        // A small step: the tremble of a finger, or a slow drag.
        int step = bytes.next();
        at = at + engine::Point(static_cast<float>(step % 16 - 8), static_cast<float>((step / 16) % 16 - 8));
        dispatcher.touchMoved(id, at);
        break;
    }
    case 3:
    case 4:
        dispatcher.touchEnded(id, at);
        break;
    default:
        dispatcher.touchCancelled(id, at);
        break;
    }
    trace("touch %d %s at (%g, %g) in the view", id, kinds[kind], static_cast<double>(at.x), static_cast<double>(at.y));
}

// One whole gesture through the gesture operations, in the order and with
// the answers the touch recognition gives them, at points of the input's
// choosing: begin, maybe a long press, some moves, maybe a tap, the end. A
// solved board takes no further call, as the recognition makes none there.
void gesture(Play& play, FuzzBytes& bytes)
{
    FuzzBoardView& view = *play.view;
    int shape = bytes.next();
    bool press = shape & 1;
    bool tap = shape & 2;
    int moves = (shape >> 2) % 4;
    bool finger = view.isFingerTap;
    auto cursorAt = [&] { return view.getCursor() ? view.getCursor()->getPosition() : engine::Point(); };
    auto solved = [&] { return play.model->getIsSolved(); };

    engine::Point start = fingerPoint(play, bytes);
    trace("gesture (%s mode) from (%g, %g)%s, %d moves%s", finger ? "finger" : "cursor", static_cast<double>(start.x),
          static_cast<double>(start.y), press ? ", long press" : "", moves, tap ? ", tap" : "");
    if (finger)
        view.isGestureActive = view.handleBeginGesture(start);
    else
        view.handleBeginGesture(cursorAt());
    if (press && !solved()) {
        engine::Point at = finger ? start : cursorAt();
        view.detectedPressGesture(at);
        if (!finger) {
            view.isGestureActive = view.handlePressGesture(at);
        } else if (view.getIsPointOnBoard(at)) {
            view.moveCursorToCellCenterAt(at);
            view.isGestureActive = view.handlePressGesture(at);
        }
    }
    for (int i = 0; i < moves && !solved(); ++i) {
        engine::Point to = fingerPoint(play, bytes);
        if (finger) {
            if (view.isGestureActive)
                view.detectedDragGesture(to);
            if (view.isGestureActive && !solved())
                view.isGestureActive = view.handleDragGesture(to);
        } else {
            engine::Point old = cursorAt();
            view.refreshCursorLocation(to - old);
            if (view.isGestureActive && !solved() && cursorAt() != old)
                view.isGestureActive = view.handleDragGesture(cursorAt());
        }
    }
    if (!solved()) {
        engine::Point end = finger ? fingerPoint(play, bytes) : cursorAt();
        if (tap && !finger) {
            view.handleTapGesture(end);
        } else if (tap && view.getIsPointOnBoard(end)) {
            view.moveCursorToCellCenterAt(end);
            view.handleTapGesture(end);
        }
        view.handleEndGesture(cursorAt());
    }
    view.isGestureActive = false;
}

void post(const char* name) { engine::NotificationCenter::shared().postNotification(name); }

void action(Play& play, FuzzBytes& bytes, const std::vector<engine::Color3B>& palette)
{
    QVDapploModelBoard& model = *play.model;
    FuzzBoardView& view = *play.view;
    static constexpr const char* names[] = {"undo", "redo", "restart", "checkPuzzle", "fixPuzzle", "showAssistant",
                                            "showAssistant", "showSolution", "actionsShowed", "smartCursor",
                                            "undo then redo", "solve", "systemAppClosing"};
    int which = bytes.next() % 13;
    trace("action %s", names[which]);
    switch (which) {
    case 0:
        post(NOTIFY_ACTION_UNDO);
        break;
    case 1:
        post(NOTIFY_ACTION_REDO);
        break;
    case 2:
        // The host's restart: the board cleared, then the action.
        model.clear();
        post(NOTIFY_ACTION_RESTART);
        break;
    case 3:
        post(NOTIFY_ACTION_CHECK_PUZZLE);
        if (isQuiet() && !view.isMoveHintShown()) {
            if (view.getShownErrorsCount() != model.getErrorsInPuzzle())
                fail("the check counts other errors than the board has");
            for (int cell = 0; cell < play.cells; ++cell)
                if (isWrong(model, cell) && !view.existsErrorInLayerForCell(cell))
                    fail("the check leaves a wrong cell unmarked", cell);
        }
        break;
    case 4: {
        bool quiet = isQuiet() && !model.getIsInGroupUpdate();
        std::vector<int> before = cellsOf(model);
        post(NOTIFY_ACTION_FIX_PUZZLE);
        if (model.getErrorsInPuzzle() != 0)
            fail("the fix leaves wrong cells");
        if (view.getErrorLayer() && view.getErrorLayer()->getChildrenCount() != 0)
            fail("error marks after the fix");
        // One undo step takes the whole fix back (unless it solved the
        // board, which empties the history); a redo makes it again.
        std::vector<int> fixed = cellsOf(model);
        if (!quiet || fixed == before || model.getIsSolved())
            break;
        post(NOTIFY_ACTION_UNDO);
        if (cellsOf(model) != before)
            fail("one undo does not take the whole fix back");
        post(NOTIFY_ACTION_REDO);
        if (cellsOf(model) != fixed)
            fail("redo does not make the fix again");
        break;
    }
    case 5:
    case 6:
        // The assistant: the host asks for the category, then shows it.
        model.getNextMoveHintCategory();
        post(NOTIFY_ACTION_SHOW_ASSISTANT);
        break;
    case 7:
        post(NOTIFY_ACTION_SHOW_SOLUTION);
        break;
    case 8:
        post(NOTIFY_ACTIONS_SHOWED);
        break;
    case 9: {
        engine::Settings& settings = engine::Settings::shared();
        settings.setBoolForKey("Settings-SmartFill", !settings.getBoolForKey("Settings-SmartFill", false));
        post(NOTIFY_ACTION_SMART_FILL);
        break;
    }
    case 10: {
        // Undo, then redo: back to the cells before the undo (unless the
        // undo solved the board, which empties the history).
        if (!isQuiet() || !model.hasUndo())
            break;
        checkQuiet(play, palette);
        std::vector<int> before = cellsOf(model);
        post(NOTIFY_ACTION_UNDO);
        if (model.getIsSolved() || cellsOf(model) == before)
            break;
        if (!model.hasRedo())
            fail("an undo that changed cells leaves nothing to redo");
        post(NOTIFY_ACTION_REDO);
        if (cellsOf(model) != before)
            fail("redo after undo does not restore the cells");
        break;
    }
    case 11:
        model.solve();
        break;
    default:
        // Going to the background: the view lets go of its touches and
        // writes its state.
        post(NOTIFY_SYSTEM_APP_CLOSING);
        break;
    }
}

void setting(FuzzBytes& bytes)
{
    static constexpr const char* keys[] = {"Settings-PrecisionCursor", "Settings-AltLongPress", "Settings-AutoFill",
                                           "Settings-ShowErrors", "Settings-SmartFill", "CursorTipWasShown"};
    static constexpr bool defaults[] = {true, true, false, false, false, false};
    int which = bytes.next() % 6;
    trace("setting %s flipped", keys[which]);
    // The settings screen covers the board: no finger stays down on it.
    engine::TouchDispatcher::shared().cancelAllTouches();
    engine::Settings& settings = engine::Settings::shared();
    settings.setBoolForKey(keys[which], !settings.getBoolForKey(keys[which], defaults[which]));
    post(NOTIFY_ACTION_PREFERENCES_CHANGED);
}

void zoomOrPan(Play& play, FuzzBytes& bytes)
{
    FuzzBoardView& view = *play.view;
    int code = bytes.next();
    int amount = bytes.next();
    static constexpr const char* kinds[] = {"pinch", "pan gesture", "zoom", "animated zoom", "pan", "rotation"};
    trace("%s (%d)", kinds[code % 6], amount);
    switch (code % 6) {
    case 0:
        view.handleZoomGesture(boardPoint(play, bytes), static_cast<float>(amount + 1) / 64);
        break;
    case 1:
        view.handlePanGesture(boardPoint(play, bytes),
                              engine::Point(static_cast<float>(amount % 16 - 8) * 10,
                                            static_cast<float>(amount / 16 - 8) * 10));
        break;
    case 2:
        view.zoom(view.getMinZoom() + (view.getMaxZoom() - view.getMinZoom()) * static_cast<float>(amount) / 255,
                  boardPoint(play, bytes));
        break;
    case 3: {
        // Animated, the way the view zooms out a solved board.
        engine::Array* actions = engine::Array::create();
        view.zoom(static_cast<float>(amount) / 32, boardPoint(play, bytes), actions);
        if (actions->count() > 0)
            view.runAction(engine::Spawn::createWithArray(actions));
        break;
    }
    case 4:
        view.pan(view.convertToWorldSpace(boardPoint(play, bytes)), nullptr);
        break;
    default:
        // On an unsolved board a rotation waits for a running animation of
        // the view (the scroll to a hint, the animated zoom above) to end:
        // it heads for the zoom and place of the window it began in, and
        // the view settles only a solved board's zoom-out for the new one.
        if (view.getNumberOfRunningActions() > 0 && !play.model->getIsSolved())
            break;
        engine::Director::shared().setFrameSize(windowFrames[amount % 4]);
        view.rotateBoardToOrientation();
        break;
    }
}

// The clue digits' strips, by scale, kept from one input to the next: drawing
// them is most of a fresh view's cost, and they depend on nothing the input
// chooses. Each new view starts with them in its own cache.
std::map<std::string, engine::RefPtr<engine::TextureBase>>& keptDigits()
{
    static auto* kept = new std::map<std::string, engine::RefPtr<engine::TextureBase>>;
    return *kept;
}

// Returns how many objects the newly kept strips hold alive besides
// themselves: the image each has registered with the texture cache, which
// gives its texels back after a lost context.
std::size_t keepDigits(const FuzzBoardView& view)
{
    std::size_t held = 0;
    for (const auto& [key, texture] : view.digitTextures) {
        if (!texture || !keptDigits().emplace(key, texture).second)
            continue;
        texture->markProcessLifetime();
        auto* strip = dynamic_cast<engine::Texture2D*>(texture.get());
        held += strip && engine::TextureCache::shared().hasRegisteredImage(strip) ? 1 : 0;
    }
    return held;
}

void setUpProcess()
{
    static bool done = [] {
        writableDir();
        host::setBackend(&backend());
        return true;
    }();
    (void)done;
}

} // namespace

namespace {

void playInput(const uint8_t* data, size_t size, bool checkLeaks)
{
    // A fresh process for every input: no files of the input before, no
    // settings, no cached host facts.
    std::filesystem::remove_all(writableDir());
    std::filesystem::create_directories(writableDir());
    engine::FileUtils::shared().setWritablePath(writableDir());
    QVAppUtils::resetForTesting();
    host::setBackend(&backend());
    QVGenGuiUtils::resetZoomFactorForTesting();
    engine::Settings::shared().reset();
    engine::AutoreleasePool::framePool().drain();
    std::size_t liveBefore = engine::Ref::liveObjectCount();

    {
        engine::ManualClock clock;
        engine::AutoreleasePool pool;
        FuzzBytes bytes(data, size);

        int source = bytes.next() % 8;
        std::string puzzle = source < 3 ? readFile(std::string(DAPPLO_VIEW_FIXTURES) + "/" + fixtures[source])
                                        : madePuzzle(bytes);
        std::string puzzlePath = writableDir() + "caf.xml";
        std::ofstream(puzzlePath, std::ios::binary) << puzzle;

        // The settings the player had before the puzzle opened.
        int flags = bytes.next();
        engine::Settings& settings = engine::Settings::shared();
        settings.setBoolForKey("Settings-PrecisionCursor", !(flags & 1));
        settings.setBoolForKey("Settings-AltLongPress", !(flags & 2));
        settings.setBoolForKey("Settings-AutoFill", flags & 4);
        settings.setBoolForKey("Settings-ShowErrors", flags & 8);
        settings.setBoolForKey("Settings-SmartFill", flags & 16);
        settings.setBoolForKey("CursorTipWasShown", flags & 32);
        engine::Director::shared().setFrameSize(windowFrames[(flags >> 6) % 4]);

        QVDapploPuzzleFactory::initSharedFactory();
        engine::Dictionary* params = engine::Dictionary::create();
        params->setObject(engine::String::create(puzzlePath), PUZZLE_PARAM_CAF_XML);
        params->setObject(
            engine::String::create(writableDir() + "dapplo/puzzles/dapplov05/dapplov0501/save.xml"),
            PUZZLE_PARAM_SAVE_XML);
        params->setObject(engine::String::create(puzzleId), PUZZLE_PARAM_CAF_ID);
        QVGenPuzzle* document = QVGenPuzzle::loadPuzzle(params);
        auto* model = document ? dynamic_cast<QVDapploModelBoard*>(document->getBoard()) : nullptr;
        if (!model || model->getCellsCount() <= 0)
            fail("the puzzle made for the input does not open");

        FuzzBoardView* view = FuzzBoardView::create();
        if (!view)
            fail("the board view cannot be created");
        view->digitTextures = keptDigits();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view);
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().mainLoop(1 / 40.0f);

        std::vector<engine::Color3B> palette = view->paletteColors;
        Play play{view, model, &clock, model->getCellsCount(), {}};
        checkAlways(play);
        checkQuiet(play, palette);

        // Enough for long stories; a bound so that no input runs long.
        for (int step = 0; step < 400 && !bytes.empty(); ++step) {
            engine::AutoreleasePool stepPool;
            switch (bytes.next() % 10) {
            case 0:
            case 1:
                frames(play, bytes);
                break;
            case 2:
            case 3:
            case 4:
                touch(play, bytes);
                break;
            case 5:
                if (isQuiet())
                    gesture(play, bytes);
                break;
            case 6:
            case 7:
                action(play, bytes, palette);
                break;
            case 8:
                setting(bytes);
                break;
            default:
                zoomOrPan(play, bytes);
                break;
            }
            std::string board;
            for (int value : cellsOf(*model))
                board += value < 0 ? '.' : value == 0 ? 'x' : '#';
            trace("  board %s, %d touches, %d errors marked, hint %s", board.c_str(),
                  engine::TouchDispatcher::shared().getTrackedTouchCount(),
                  view->getErrorLayer() ? view->getErrorLayer()->getChildrenCount() : 0,
                  view->isMoveHintShown() ? "shown" : "not shown");
            checkAlways(play);
            if (isQuiet())
                checkQuiet(play, palette);
        }

        // The fingers lift and the animations run out: the board settles.
        engine::TouchDispatcher::shared().cancelAllTouches();
        for (int i = 0; i < 4; ++i) {
            clock.advance(1.0);
            engine::Director::shared().mainLoop(1.0f);
        }
        checkAlways(play);
        checkQuiet(play, palette);
        if (view->animatedCells && view->animatedCells->count() > 0 && !model->getIsSolved())
            fail("touched cells wait for an animation that never comes");

        liveBefore += keepDigits(*view);
        engine::Director::shared().reset();
        QVGenPuzzle::releaseMainPuzzle();
        QVGenPuzzleFactory::setSharedFactory(nullptr);
    }
    engine::AutoreleasePool::framePool().drain();
    if (checkLeaks && engine::Ref::liveObjectCount() > liveBefore) {
        fail("objects left alive after the input");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpProcess();
    // The first input of the process fills the engine's caches (the cell
    // squares' texture, shared sentinels) that live as long as it; a board
    // zoomed in and out once beforehand makes every input start alike.
    static const bool warmedUp = [] {
        static constexpr uint8_t warmUp[] = {0, 0, 9, 2, 255, 9, 2, 0};
        playInput(warmUp, sizeof warmUp, false);
        return true;
    }();
    (void)warmedUp;
    playInput(data, size, true);
    return 0;
}
