// Creation, set-up one frame later, notifications and closing.

#include "generic/view/QVGenGuiBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Settings.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiCursor.h"

#include <utility>

namespace {

constexpr const char* initializeGuiKey = "scheduleInitializeGui";

struct DirectorHandlers {
    std::function<void()> pause;
    std::function<void()> play;
};

// One pair for all boards, built on first use. Both functions are empty until setDirectorHandlers
// is called.
DirectorHandlers& directorHandlers()
{
    static DirectorHandlers handlers;
    return handlers;
}

} // namespace

void QVGenGuiBoard::setDirectorHandlers(std::function<void()> pause, std::function<void()> play)
{
    directorHandlers() = {std::move(pause), std::move(play)};
}

void QVGenGuiBoard::pauseDirector()
{
    // Calling an empty std::function throws, so without a handler the request is dropped.
    if (directorHandlers().pause)
        directorHandlers().pause();
}

void QVGenGuiBoard::playDirector()
{
    if (directorHandlers().play)
        directorHandlers().play();
}

QVGenGuiBoard::QVGenGuiBoard() = default;

// The observers were registered with a plain this pointer, so they must be gone before the object
// is.
QVGenGuiBoard::~QVGenGuiBoard() { engine::NotificationCenter::shared().removeAllObservers(this); }

// First half of the set-up: sizes, limits and observers. The saved view state is loaded a frame
// later by initializeGui, and until then the board is hidden and takes no touches.
bool QVGenGuiBoard::init()
{
    if (!engine::Layer::init())
        return false;

    boardMargin = 20;
    phoneMaxZoom = 2.4f;
    tabletMaxZoom = 3;
    phoneMinCellSize = 17;
    tabletMinCellSize = 23;
    solvedMinCellSize = 12;
    bottomInset = 0;

    auto& center = engine::NotificationCenter::shared();
    center.addObserver(this, &QVGenGuiBoard::onClosing, NOTIFY_SYSTEM_APP_CLOSING);
    center.addObserver(this, &QVGenGuiBoard::onClosing, NOTIFY_SYSTEM_PUZZLE_CLOSING);
    center.addObserver(this, &QVGenGuiBoard::onPreferencesChanged, NOTIFY_ACTION_PREFERENCES_CHANGED);
    // Through the member pointer of a virtual operation: the family view's
    // override is the one called.
    center.addObserver(this, &QVGenGuiBoard::onPuzzleReloading, NOTIFY_SYSTEM_PUZZLE_RELOADING);

    // Without an open puzzle modelBoard stays null; the row and column counts are then 0 and the
    // model queries answer false.
    if (QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle()) {
        modelBoard = puzzle->getBoard();
        guiDataPath = guiDataPathOf(puzzle->getPuzzleId());
    }

    int cs = cellSize();
    engine::Size board = getBoardSize();
    // Inset by half a cell on each side, so the cursor's centre can reach the centres of the
    // outermost cells. With cells of 20 and a board 200 wide it runs from 10 to 190.
    cursorBounds = engine::Rect(cs / 2.0f, cs / 2.0f, board.width - cs, board.height - cs);
    // Ten rows of 20 put the origin at y = 200.
    cellsOrigin = engine::Point(0, static_cast<float>(rowsCount()) * static_cast<float>(cs));
    zoomCenter = engine::Point();

    isCursorTipPending = !engine::Settings::shared().getBoolForKey("CursorTipWasShown", false);

    setTouchEnabled(false);
    setTouchMode(TouchMode::OneByOne);
    isZooming = false;
    isPanning = false;
    isGestureActive = false;
    isOneFingerPan = false;
    setAnchorPoint(engine::Point());

    float density = QVAppUtils::getDeviceDensity();
    // Distances scale with the screen density so that a gesture needs about the same finger
    // movement on every screen: at density 2 a drag starts after 20 units and a tap may wander 40.
    // The times are not scaled.
    dragThreshold = 10 * density;
    tapTime = 0.3f;
    tapDistance = 20 * density;
    longPressDelay = 0.35f;

    // The three changes share one handler, which tells them apart by the name inside the
    // notification object.
    center.addObserver(this, &QVGenGuiBoard::onPuzzleChanged, NOTIFY_CELL_CHANGED);
    center.addObserver(this, &QVGenGuiBoard::onPuzzleChanged, NOTIFY_HINT_CHANGED);
    center.addObserver(this, &QVGenGuiBoard::onPuzzleChanged, NOTIFY_CLEARED);

    // The delay of 0 still lets init return first, so a derived class can finish its own set-up
    // before initializeGui runs.
    scheduleOnce(initializeGuiKey, [this](float dt) { scheduleInitializeGui(dt); }, 0);
    setVisible(false);
    return true;
}

void QVGenGuiBoard::scheduleInitializeGui(float) { initializeGui(); }

// The order matters: the saved state is loaded before the board is shown or touched, and the
// loaded notification goes out last, so its observers find a board that is ready.
void QVGenGuiBoard::initializeGui()
{
    loadGuiDataFromXML();
    setVisible(true);
    setTouchEnabled(true);
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, this);
}

void QVGenGuiBoard::setCursor(QVGenGuiCursor* newCursor) { cursor = newCursor; }

QVGenModelBoard* QVGenGuiBoard::getModelBoard() const { return modelBoard.get(); }

engine::Point QVGenGuiBoard::getCellsOrigin() const { return cellsOrigin; }

int QVGenGuiBoard::getBottomInset() const { return bottomInset; }

void QVGenGuiBoard::setBottomInset(int inset) { bottomInset = inset; }

void QVGenGuiBoard::removeAllObservers() { engine::NotificationCenter::shared().removeAllObservers(this); }

void QVGenGuiBoard::updatePreferences() {}

void QVGenGuiBoard::clear()
{
    if (modelBoard)
        modelBoard->clear();
}

void QVGenGuiBoard::solve()
{
    if (modelBoard)
        modelBoard->solve();
}

void QVGenGuiBoard::snapCursor() {}

bool QVGenGuiBoard::handleMultiBeginGesture(engine::Point) { return true; }

bool QVGenGuiBoard::handleZoomGesture(engine::Point, float factor)
{
    // The factor is relative to the current scale, so 1.5 with a factor of 1.2 asks for 1.8. A
    // factor of exactly 1 changes nothing and is skipped. The zoom is centred on zoomCenter, not
    // on the point passed in.
    if (static_cast<double>(factor) != 1.0)
        zoom(getScale() * factor, zoomCenter);
    return true;
}

bool QVGenGuiBoard::handlePanGesture(engine::Point, engine::Point delta)
{
    // pan takes a target position, not a distance: from (10, 5) a delta of (3, -2) asks for (13,
    // 3).
    pan(getPosition() + delta, nullptr);
    return true;
}

bool QVGenGuiBoard::handleMultiEndGesture(engine::Point) { return true; }

void QVGenGuiBoard::detectedTapGesture(engine::Point) {}

void QVGenGuiBoard::detectedPressGesture(engine::Point) {}

void QVGenGuiBoard::detectedDragGesture(engine::Point) {}

// Sends the same loaded notification as the first set-up, so observers need no separate case for a
// reload. The saved view state is not read again here.
void QVGenGuiBoard::onPuzzleReloading(engine::Ref*)
{
    updatePreferences();
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, this);
}

// Serves both closing notifications, so it may run more than once for one board. Touches and
// actions are ended first and the file is written last, so that nothing moves the view between
// settling and saving.
void QVGenGuiBoard::onClosing(engine::Ref*)
{
    cancelTrackedTouches();
    // An animated zoom or pan stopped half-way would be written as whatever
    // in-between state it reached; settle on a defined one instead.
    if (getNumberOfRunningActions() > 0)
        zoom(getMinZoom(), engine::Point());
    stopAllActions();
    pauseDirector();
    // A cleared board is skipped because onPuzzleChanged already reset and saved its view data
    // when the clearing was announced; saving here would overwrite that with the current view.
    if (!isModelCleared())
        saveGuiDataToXML();
}

void QVGenGuiBoard::onPreferencesChanged(engine::Ref*) { updatePreferences(); }

void QVGenGuiBoard::onPuzzleChanged(engine::Ref* object)
{
    // The cast gives null for any other object, which is then ignored. Cell and hint changes also
    // end here without effect; only a clearing resets the stored view.
    auto* update = dynamic_cast<QVGenModelUpdateNotification*>(object);
    if (update && update->getName() && update->getName()->isEqual(std::string_view(NOTIFY_CLEARED)))
        resetGuiDataAndSaveToXML();
}

int QVGenGuiBoard::rowsCount() const { return modelBoard ? modelBoard->getRowsCount() : 0; }

int QVGenGuiBoard::colsCount() const { return modelBoard ? modelBoard->getColsCount() : 0; }

bool QVGenGuiBoard::isModelSolved() const { return modelBoard && modelBoard->getIsSolved(); }

// False without a model board, so onClosing still saves in that case.
bool QVGenGuiBoard::isModelCleared() const { return modelBoard && modelBoard->getIsCleared(); }

// Keeps the geometry computed in init from collapsing: a cell size of 0 or less counts as 1, while
// 24 stays 24.
int QVGenGuiBoard::cellSize() const
{
    int cs = getCellSize();
    return cs > 0 ? cs : 1;
}

// Seconds; a solved board moves more slowly, at 0.5 instead of 0.2.
float QVGenGuiBoard::animationDuration() const { return isModelSolved() ? 0.5f : 0.2f; }
