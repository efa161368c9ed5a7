#pragma once

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "generic/model/QVGenModelPosition.h"

#include <cstddef>
#include <functional>
#include <string>

#include <pugixml.hpp>

class QVGenGuiCursor;
class QVGenModelBoard;

// The generic board view: one layer that shows the board model of the main
// puzzle, keeps it scaled and placed inside the window, maps between board
// points and cells, owns the cursor, and remembers zoom, position and cursor
// cell per puzzle in "gui.xml".
//
// Coordinate spaces. Window coordinates are the engine's (origin bottom-left,
// y up, getWinSize points). Board coordinates are the layer's own: anchor
// (0, 0), position = window point of the board's bottom-left corner, one
// uniform scale = the zoom. The board covers (0, 0) to (cols × cs, rows × cs)
// with cs = getCellSize; row 0 is the top row. View coordinates are the
// touches' (origin top-left, y down).
//
// The class is abstract: a family view supplies getCellSize and the gesture
// operations, creates the cursor before the base initializeGui runs, draws
// the cells, and may override any of the virtual operations (they dispatch to
// each other, so an override of the four-argument zoom is also reached
// through the shorter forms).
//
// Life cycle. The creation step observes the closing, preferences, reloading
// and model notifications, takes the main puzzle's board and hides the
// layer; one frame later initializeGui restores the view state, shows the
// layer, enables touches and posts "systemPuzzleLoaded". On "systemAppClosing"
// and "systemPuzzleClosing" the view state is written (unless the board is
// cleared); on "modelboard_cleared" it is reset and written.
//
// A view created without a main puzzle has no model: it lays out an empty
// board and never reads or writes a file.
class QVGenGuiBoard : public engine::Layer {
public:
    // "gui.xml" files larger than this are refused unread: the file holds
    // three small elements, and a huge one is broken or hostile.
    static constexpr std::size_t maxGuiDataBytes = 64 * 1024;

    // The application controller lives above this layer; it installs how the
    // director is paused and resumed (both do nothing until then). Empty
    // functions uninstall.
    static void setDirectorHandlers(std::function<void()> pause, std::function<void()> play);

    bool init() override;

    // --- virtual operations, in slot order
    virtual QVGenModelBoard* getModelBoard() const;
    virtual engine::Point getCellsOrigin() const;
    virtual int getBottomInset() const;
    virtual void setBottomInset(int inset);
    // Re-applies zoom and position for the current window size: a board at
    // its fit zoom is fitted again, any other keeps its scale (clamped).
    virtual void rotateBoardToOrientation();
    // Removes the view from every notification (the controller calls it on
    // the old view before another puzzle is shown).
    virtual void removeAllObservers();
    virtual engine::Size getWinSize() const;
    // The board's rectangle in window coordinates, less one point.
    virtual engine::Rect getBoardFrame() const;
    // (cols × cs, rows × cs) in board points.
    virtual engine::Size getBoardSize() const;
    // The cell's side in board points.
    virtual int getCellSize() const = 0;
    virtual float getMinZoom() const;
    virtual float getInitialZoom() const;
    virtual float getMaxZoom() const;
    // The window width in units of the reference screen (320 points on a
    // phone; 1024 in landscape, 768 in portrait on a tablet).
    virtual float getZoomFactorForWinSize(engine::Size size) const;
    virtual float getMinZoomForWinSize(engine::Size size) const;
    // The fit zoom: the whole board inside the window with boardMargin on
    // every side.
    virtual float getInitialZoomForWinSize(engine::Size size) const;
    virtual float getMaxZoomForWinSize(engine::Size size) const;
    // Nothing here; the family view reads its settings.
    virtual void updatePreferences();
    // The set-up one frame after creation: restores the view state, shows
    // the layer, enables touches, posts "systemPuzzleLoaded".
    virtual void initializeGui();
    virtual void clear();
    virtual void solve();
    // Applies a parsed view state (the document's root element, or a null
    // node: every value then takes its default).
    virtual void loadGuiData(pugi::xml_node root);
    // Appends "Scale", "Position" and "Cursor" to the root.
    virtual void saveGuiData(pugi::xml_node root);
    // The default view (fit zoom, or the minimum zoom when solved; cursor on
    // the middle cell), then writes the file.
    virtual void resetGuiData();
    // Zooms to `scale` (clamped to the limits of the window size) keeping
    // the board point `pivot` at its window point, then pans into bounds.
    // With an action list the scale and the position are not changed now: a
    // scale-to and a move-to action are appended instead. Returns the scale
    // applied (or animated to).
    virtual float zoom(float scale, engine::Point pivot);
    virtual float zoom(float scale, engine::Point pivot, engine::Array* actions);
    virtual float zoom(float scale, engine::Point pivot, engine::Array* actions, engine::Size winSize);
    // Moves the board's bottom-left corner to `position`, clamped so that a
    // wide board shows at least boardMargin beyond each edge and a narrow
    // one is centred; with an action list a move-to action is appended.
    virtual void pan(engine::Point position, engine::Array* actions);
    virtual void pan(engine::Point position, engine::Array* actions, float scale);
    virtual void pan(engine::Point position, engine::Array* actions, float scale, engine::Size winSize);
    // Moves the cursor by `delta` (board points, held inside cursorBounds
    // unless that is the zero rectangle) and selects the cell under it;
    // hides the cursor on a solved board.
    // Nothing without a cursor.
    virtual void refreshCursorLocation(engine::Point delta);
    virtual void snapCursor();
    virtual bool handleBeginGesture(engine::Point point) = 0;
    virtual bool handleDragGesture(engine::Point point) = 0;
    virtual bool handlePressGesture(engine::Point point) = 0;
    virtual bool handleTapGesture(engine::Point point) = 0;
    virtual bool handleEndGesture(engine::Point point) = 0;
    virtual bool handleMultiBeginGesture(engine::Point point);
    // Zooms by `factor` about zoomCenter; true.
    virtual bool handleZoomGesture(engine::Point point, float factor);
    // Pans by `delta` (window points); true.
    virtual bool handlePanGesture(engine::Point point, engine::Point delta);
    virtual bool handleMultiEndGesture(engine::Point point);
    virtual void detectedTapGesture(engine::Point point);
    virtual void detectedPressGesture(engine::Point point);
    virtual void detectedDragGesture(engine::Point point);
    // The cell under a board point, without a range check: points off the
    // board give rows or columns outside the grid. Autoreleased.
    virtual QVGenModelPosition* getCellPositionAt(engine::Point point) const;
    virtual QVGenModelPosition* getCursorPositionAt(engine::Point point) const;
    // The model's nullIndex (negative) off the board.
    virtual int getCellIndexAt(engine::Point point) const;
    // Bottom-left corner and centre of the cell under the point, in whole
    // points.
    virtual engine::Point getCellAnchorAt(engine::Point point) const;
    virtual engine::Point getCellCenterAt(engine::Point point) const;
    // Bottom-left corner (whole points) and centre (not rounded) of a cell.
    virtual engine::Point getCellAnchorByPosition(const QVGenModelPosition* position) const;
    virtual engine::Point getCellCenterByPosition(const QVGenModelPosition* position) const;
    virtual engine::Point getCellAnchorByIndex(int index) const;
    virtual engine::Point getCellCenterByIndex(int index) const;
    // False on the far edges (x = board width or y = board height).
    virtual bool getIsPointOnBoard(engine::Point point) const;
    // updatePreferences, then posts "systemPuzzleLoaded" with the view.
    virtual void onPuzzleReloading(engine::Ref* object);

    // --- after the slots: what a family's view may answer for the host
    // Whether the view paints in smart-fill mode; false for a family that
    // has none.
    virtual bool getIsSmartFill() const { return false; }

    // --- notification handlers and scheduled calls
    // Ends tracked touches as cancelled, stops animations (an interrupted
    // one leaves the board at the minimum zoom), pauses the director and
    // writes the view state unless the board is cleared.
    void onClosing(engine::Ref* object);
    void onPreferencesChanged(engine::Ref* object);
    // Resets and writes the view state on "modelboard_cleared".
    void onPuzzleChanged(engine::Ref* object);
    void scheduleInitializeGui(float dt);

    // --- view state file
    // Reads "gui.xml" and applies it; a missing, unreadable, oversized or
    // unparsable file (logged, except a missing one) resets the view and
    // writes a new file.
    void loadGuiDataFromXML();
    // Writes "gui.xml" atomically in the puzzle's directory; nothing when the
    // puzzle has no safe identifier. A failed write is logged; the old file
    // stays.
    void saveGuiDataToXML();
    void resetGuiDataAndSaveToXML();
    // The file's path, fixed at creation for the main puzzle of that moment:
    // the view state is only ever written for the puzzle the view shows,
    // even once another has become the main puzzle. Empty when there was no
    // puzzle or its identifier cannot name a directory (logged once, at
    // creation); then no file is read or written.
    const std::string& getGuiDataPath() const { return guiDataPath; }

    // --- touch recognition (QVGenGuiBoardTouch.cpp)
    // One finger gives begin, long press, drag, tap and end; two fingers pan
    // and zoom the board. Touches arrive one per call from the dispatcher,
    // locations in view coordinates; at most two are tracked. The answers
    // and calls are those of the gesture operations above.
    //
    // The application controller installs how the host's tip about the
    // cursor is shown (nothing until then); an empty function uninstalls.
    static void setCursorTipHandler(std::function<void()> handler);
    // True claims the touch. A solved board claims every touch and tracks
    // none; a third finger, a touch already tracked, and any touch while an
    // animation runs on the view are refused, and so is the touch that
    // shows the cursor tip.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // The same as ended: the end of a touch is never a failure here.
    void onTouchCancelled(engine::Touch* touch) override;
    // Disabling touches and leaving the running scene make the dispatcher
    // drop the view's touches without an end; the view ends the ones it
    // tracks as cancelled first, so that the next finger is a first finger
    // again and no gesture stays open.
    void setTouchEnabled(bool enabled) override;
    void onExit() override;
    // The long press, run once by the scheduler longPressDelay seconds
    // after the first finger came down.
    void longPressEnded(float dt);
    // Classifies the motion of the two tracked fingers into gestureKind (1
    // translation, 2 pinch, 3 rotation, 0 undecided) from the motions
    // location - previous of each finger; the recognition passes where each
    // finger was at the last pair step, so that the motion is the pair's.
    void analyzeTouches(engine::Point firstPrevious, engine::Point secondPrevious);
    // Asks the host to show its tip about the cursor.
    void alertCursorTip();

    // --- fields the family view and the touch recognition use
    QVGenGuiCursor* getCursor() const { return cursor.get(); }
    void setCursor(QVGenGuiCursor* newCursor);
    engine::Rect getCursorBounds() const { return cursorBounds; }
    void setCursorBounds(engine::Rect bounds) { cursorBounds = bounds; }
    bool getIsFitZoom() const { return isFitZoom; }
    engine::Point getZoomCenter() const { return zoomCenter; }
    void setZoomCenter(engine::Point center) { zoomCenter = center; }
    float getBoardMargin() const { return boardMargin; }

protected:
    QVGenGuiBoard();
    ~QVGenGuiBoard() override;

    static void pauseDirector();
    static void playDirector();

    // Rows and columns of the model; 0 without one.
    int rowsCount() const;
    int colsCount() const;
    bool isModelSolved() const;
    bool isModelCleared() const;
    // getCellSize, at least 1, so that no mapping divides by zero.
    int cellSize() const;
    // Seconds of a framework animation: longer on a solved board.
    float animationDuration() const;

    engine::RefPtr<QVGenGuiCursor> cursor;
    // A cursor moved by a delta stays inside it. The zero rectangle means no
    // bounds (the cursor is then held only by its own window bound): a
    // family view sets it when gestures act under the finger, and a bound to
    // one point would pin every move of the cursor, and every drag target,
    // to the board's corner.
    engine::Rect cursorBounds;
    bool isOneFingerPan = false;
    bool isGestureActive = false;
    bool isTapCandidate = false;
    bool isZooming = false;
    bool isPanning = false;
    int gestureKind = 0;
    float smoothedTranslation = 0;
    float smoothedRadial = 0;
    float smoothedTangential = 0;
    float pinchReferenceDistance = 0;
    float pinchFactor = 1;
    engine::Point zoomCenter;
    bool isFitZoom = true;
    engine::RefPtr<engine::Touch> firstTouch;
    engine::RefPtr<engine::Touch> secondTouch;
    double firstTouchTime = 0;
    double secondTouchTime = 0;
    engine::Point firstTouchStart;
    engine::Point secondTouchStart;
    engine::Point firstTouchLast;
    engine::Point secondTouchLast;
    float firstMoveOffset = 0;
    float secondMoveOffset = 0;
    float dragThreshold = 0;
    engine::Point gesturePoint;
    float tapTime = 0.3f;
    float tapDistance = 0;
    bool isLongPressPending = false;
    float longPressDelay = 0.35f;
    bool isFingerTap = false;
    bool isCursorTipPending = false;
    float boardMargin = 20;
    float phoneMaxZoom = 2.4f;
    float tabletMaxZoom = 3;
    float phoneMinCellSize = 17;
    float tabletMinCellSize = 23;
    float solvedMinCellSize = 12;
    engine::RefPtr<QVGenModelBoard> modelBoard;
    engine::Point cellsOrigin;
    int bottomInset = 0;

    // --- touch recognition helpers (QVGenGuiBoardTouch.cpp)
    // The board point under a view location: view to window coordinates
    // through the director, then into the layer.
    engine::Point boardPointOfView(engine::Point viewLocation) const;
    // The cursor's position; (0, 0) without a cursor.
    engine::Point cursorPosition() const;
    // The point held inside cursorBounds; unchanged when cursorBounds is the
    // zero rectangle.
    engine::Point boundToCursorBounds(engine::Point point) const;
    // Puts the cursor on the centre of the cell under the board point and
    // lets the selection follow.
    void moveCursorToCellCenterAt(engine::Point point);
    // Unschedules the long press and clears isLongPressPending.
    void cancelLongPress();
    // Ends the second, then the first tracked touch as cancelled. These
    // ends come from the view (closing, touches disabled, leaving the
    // scene), not from a finger: they close the gesture but never tap, so
    // that no cell changes after the closing wrote the save and the history
    // and no play clock restarts in the background.
    void cancelTrackedTouches();
    bool isCancellingTrackedTouches = false;
    // Two fingers: where each was at the last pair step (or came down), and
    // whether a finger has moved since (the next move is then a pair step).
    engine::Point firstPairStepLocation;
    engine::Point secondPairStepLocation;
    bool isPairMotionPending = false;
    void onTouchMovedWithOneFinger(engine::Touch* touch, engine::Point location, engine::Point previous);
    void onTouchMovedWithTwoFingers(engine::Touch* touch, engine::Point location, engine::Point previous);

private:
    static std::string guiDataPathOf(const engine::String* puzzleId);

    std::string guiDataPath;
};
