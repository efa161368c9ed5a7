// Painting: taps, long presses and drags turned into cell changes, smart
// fill, the touch highlight of touched cells, the product's cursor, and the
// host's undo, redo, restart and smart-fill actions.
//
// History. Every gesture that changes cells is one history group, so one
// undo takes it back whole. A tap cycle (repeated taps on one cell) keeps
// one group for the whole cycle: each tap reopens the group of the tap
// before, undoes that tap's change with trimming (nothing to redo) and
// writes its own, so the group always holds the net change of the cycle.
// The cycle goes on only while its group is the newest of the history: any
// other group since (the host's fix, a committed hint) starts a new cycle.
// A drag or a long press that begins with a tap reopens that tap's group and
// adds its cells to it; the end of the gesture closes whatever is open.
//
// A solved board takes no gesture (the recognition calls none there), and a
// gesture whose own change solves the board gets no end call: the history
// groups it opened are closed and its state is dropped at that change.

#include "family/view/QVDapploGuiBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Clock.h"
#include "engine/base/Integer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/view/QVGenGuiMaskingNode.h"

#include <vector>

namespace {

constexpr float side = QVDapploGuiBoard::cellSide;
// Touch highlight frames: the touched cell, or with smart fill the clue's
// block of three by three cells around it.
constexpr engine::Rect cellFrame{0, 0, side, side};
constexpr engine::Rect blockFrame{-side, -side, 3 * side, 3 * side};
// Cursor frames, centred on the cursor's position.
constexpr engine::Rect cursorCellFrame{-side / 2, -side / 2, side, side};
constexpr engine::Rect cursorBlockFrame{-1.5f * side, -1.5f * side, 3 * side, 3 * side};
// How close to the board's edge the three-cell cursor must be clipped.
constexpr float blockCursorReach = 1.5f * side;

constexpr float dirtyHintsDelay = 0.5f;
constexpr float fadeAfterClear = 1.0f;
constexpr float fadeAfterPaint = 0.5f;
constexpr float fillDelay = 0.5f;
constexpr float fillDuration = 0.5f;

QVDapploSquareCursor* squareCursorOf(QVGenGuiCursor* cursor) { return dynamic_cast<QVDapploSquareCursor*>(cursor); }

// Ends every history group the model still has open. endHistoryGroup always
// lowers the depth (or drops it to 0), so the bound only guards the loop.
void closeOpenGroups(QVGenModelBoard* model)
{
    if (!model)
        return;
    for (int guard = model->getGroupDepth() + 1; model->getIsInGroupUpdate() && guard > 0; --guard)
        model->endHistoryGroup();
}

// The newest entry of the model's history (the end of the group closed
// last, after a tap); null without one.
engine::Ref* newestHistoryEntry(const QVGenModelBoard* model)
{
    QVGenModelHistory* history = model ? model->getHistory() : nullptr;
    return history ? history->peek() : nullptr;
}

// One cell less toward zero, per axis: the cursor stops on the last cell
// centre before an edge that its window bound does not let it pass. The
// window bound hands back a point converted to window coordinates and back,
// so an axis it did not stop comes back off by float noise: such an axis
// counts as reached, or the cursor would jump a whole cell along it.
constexpr float reachedWithin = 0.01f;

float oneCellShorter(float distance, float cell)
{
    if (distance > reachedWithin)
        return distance - cell;
    if (distance < -reachedWithin)
        return distance + cell;
    return 0;
}

// Only the three-cell cursor of smart fill and the block frames can reach
// past the board: clip them always without the precision cursor, and the
// cursor from within 1.5 cells of an edge with it.
void applyMaskingRule(QVGenGuiMaskingNode* maskingNode, const QVGenGuiCursor* cursor, bool smartFill, bool precision,
                      engine::Size board)
{
    if (!maskingNode)
        return;
    bool clip = false;
    if (smartFill && !precision) {
        clip = true;
    } else if (smartFill && cursor) {
        engine::Point at = cursor->getPosition();
        clip = at.x < blockCursorReach || at.y < blockCursorReach || at.x > board.width - blockCursorReach ||
               at.y > board.height - blockCursorReach;
    }
    maskingNode->setIsEnabled(clip);
}

} // namespace

// --- taps

int QVDapploGuiBoard::cellNextColor(int cell) const
{
    int value = cellValue(cell);
    if (value == 0)
        return -1;
    if (value == paintValue)
        return 0;
    return 1;
}

bool QVDapploGuiBoard::handleTapGesture(engine::Point point)
{
    QVDapploModelBoard* model = getDapploModel();
    // The second tap of a long press would otherwise change a board its
    // first tap has just solved (and whose history that emptied).
    if (!model || isModelSolved() || isGestureUsedUp)
        return false;
    if (isPrecisionCursor && handleMoveHintRelatedTap(point)) {
        isGestureUsedUp = true;
        return false;
    }
    if (isPrecisionCursor && cursor && cursor->isVisible() && !cursor->testCurrentPosition()) {
        snapCursor();
        return false;
    }
    if (cursor && !cursor->testPosition(point))
        return false;
    int cell = getCellIndexAt(point);
    if (cell < 0 || isMultiTapActive)
        return false;
    if (!isPrecisionCursor && handleMoveHintRelatedTap(point)) {
        isGestureUsedUp = true;
        return false;
    }

    if (isSmartFill) {
        model->startHistoryGroup();
        std::vector<int> changed = autoFillCellsForHint(cell);
        model->endHistoryGroup();
        if (!isPrecisionCursor && !changed.empty()) {
            addDragDisplayForCell(cell, true, false);
            for (int changedCell : changed)
                addDragDisplayForCell(changedCell, false, true);
        }
        return true;
    }

    // Selecting another cell resets the tap cycle (onSelectedCellChanged).
    model->setSelectedCell(model->getCellPosition(cell));
    model->setUserSelectedCell(model->getCellPosition(cell));
    // A group added after the cycle's own (with the selection unchanged) is
    // not the cycle's: reopening it would undo its change for good.
    if (isTapCycleOpen && newestHistoryEntry(model) != tapCycleGroupEnd.get())
        resetTapCycle();
    if (isTapCycleOpen)
        model->openHistoryGroup();
    else
        model->startHistoryGroup();
    appliedValue = cellNextColor(cell);
    if (tapCycleCount >= 1)
        model->undo(true);
    model->setCellCurrent(cell, appliedValue, true, nullptr);
    tapCycleCount = (tapCycleCount + 1) % 3;
    isTapCycleOpen = tapCycleCount != 0;
    model->endHistoryGroup();
    tapCycleGroupEnd = isTapCycleOpen ? newestHistoryEntry(model) : nullptr;

    if (!isPrecisionCursor)
        addDragDisplayForCell(cell, true, appliedValue >= 0);
    removeErrorFromLayerForCell(cell);
    return true;
}

std::vector<int> QVDapploGuiBoard::autoFillCellsForHint(int clue)
{
    std::vector<int> changed;
    QVDapploModelBoard* model = getDapploModel();
    if (!model)
        return changed;
    int hint = model->getCellHint(clue);
    if (hint < 0)
        return changed;
    int undecided = model->getHintFillCount(clue, model->emptyValue());
    int painted = model->getHintFillCount(clue, paintValue);
    // Paint the rest when more than half of it must be painted.
    appliedValue = undecided < 2 * (hint - painted) ? 1 : 0;
    engine::Array* cells = model->completeHint(clue, appliedValue, true);
    for (const auto& object : *cells) {
        if (auto* index = dynamic_cast<engine::Integer*>(object.get()))
            changed.push_back(index->getValue());
    }
    model->setSelectedCell(model->getCellPosition(clue));
    model->setUserSelectedCell(model->getCellPosition(clue));
    return changed;
}

// --- gestures

bool QVDapploGuiBoard::handleBeginGesture(engine::Point point)
{
    isGestureUsedUp = false;
    if (!isPrecisionCursor) {
        // Called without a tracked touch (tests, a scripted host), the
        // gesture's own point is where it began.
        touchStartPoint = firstTouch ? convertTouchToNodeSpace(firstTouch.get()) : point;
        isTouchPending = true;
    }
    int cell = getCellIndexAt(point);
    if (cell < 0)
        return false;
    appliedValue = cellValue(cell);
    if (!isPrecisionCursor) {
        if (cursor)
            cursor->setPosition(getCellCenterAt(touchStartPoint));
        // Selects the cell, which ends a tap cycle on another one.
        refreshCursorLocation(engine::Point());
    }
    // A drag repaints the cells that hold the value its start cell had when
    // the gesture began (or, in an open tap cycle, when the cycle began).
    // With the precision cursor the selection also keeps that value, but
    // the cursor's first selection comes before the setting is read, and
    // the first gesture after opening would start from no value.
    if (!isSmartFill && !isTapCycleOpen)
        startCellValue = cellValue(cell);
    return true;
}

void QVDapploGuiBoard::detectedDragGesture(engine::Point point)
{
    if (isModelSolved() || isPrecisionCursor || !isTouchPending)
        return;
    QVDapploModelBoard* model = getDapploModel();
    if (!model)
        return;
    // A finger that has barely moved, quickly, inside the cell it selected
    // may still be a tap.
    double elapsed = engine::Clock::now() - firstTouchTime;
    engine::Point location = firstTouch ? firstTouch->getLocationInView() : firstTouchStart;
    if (elapsed <= tapTime && location.distance(firstTouchStart) <= dragThreshold &&
        getCellIndexAt(point) == model->getSelectedCellIndex())
        return;

    isTouchPending = false;
    if (!isSmartFill)
        updateDirtyHints();
    if (isMultiTapActive)
        return;
    // A drag over a shown hint takes it away, as a tap or a long press does,
    // and does nothing else: clearing isGestureActive alone would leave the
    // hint up, since the drag operation that hides it then never comes.
    if (isMoveHintShown()) {
        hideMoveHint();
        isGestureUsedUp = true;
        isGestureActive = false;
        return;
    }
    if (isSmartFill || isGestureUsedUp)
        return;
    if (initDragGesture(touchStartPoint)) {
        isMultiTapActive = true;
        handleDragGesture(touchStartPoint);
    } else {
        // The drag's first tap was refused (or only ended the check
        // display): no drag. Going on, it would write the start cell's old
        // value, undecided as often as not, over every cell it crosses.
        isGestureActive = false;
    }
}

bool QVDapploGuiBoard::handleDragGesture(engine::Point point)
{
    if (!isPrecisionCursor && isTouchPending)
        return true;
    if (isGestureUsedUp)
        return false;
    if (isMoveHintShown()) {
        hideMoveHint();
        isGestureUsedUp = true;
        return false;
    }
    QVDapploModelBoard* model = getDapploModel();
    if (isSmartFill || !model || isModelSolved())
        return false;
    int cell = getCellIndexAt(point);
    if (cell < 0)
        return true;
    // Painting or marking only takes undecided cells and cells that still
    // hold the start cell's old value; clearing takes every cell.
    int value = cellValue(cell);
    if (value >= 0 && appliedValue != -1 && value != startCellValue)
        return true;
    if (!model->getIsInGroupUpdate())
        model->startHistoryGroup();
    model->setCellCurrent(cell, appliedValue, true, nullptr);
    if (isModelSolved()) {
        // The finger lifts on a solved board, which calls no end: close the
        // gesture's group here, or the change would never be reported as
        // one finished step and the next gesture would start refused.
        closeOpenGroups(model);
        isMultiTapActive = false;
        isTouchPending = false;
        return false;
    }
    if (!isPrecisionCursor)
        addDragDisplayForCell(cell, true, appliedValue >= 0);
    removeErrorFromLayerForCell(cell);
    return true;
}

bool QVDapploGuiBoard::handlePressGesture(engine::Point point)
{
    if (isModelSolved() || isGestureUsedUp)
        return false;
    if (isMoveHintShown()) {
        hideMoveHint();
        isGestureUsedUp = true;
        return false;
    }
    if (isPrecisionCursor)
        return handlePressGestureForDrag(point);
    if (isLongPressPan) {
        isOneFingerPan = true;
        return false;
    }
    return handlePressGestureForMultiTap(point);
}

bool QVDapploGuiBoard::handlePressGestureForDrag(engine::Point point)
{
    if (isSmartFill)
        return false;
    if (QVDapploSquareCursor* square = squareCursorOf(cursor.get())) {
        square->setShowFrame(false);
        square->setShowCenter(true);
        square->setCenterMode2(true);
    }
    return initDragGesture(point);
}

bool QVDapploGuiBoard::handlePressGestureForMultiTap(engine::Point point)
{
    if (isMoveHintShown()) {
        hideMoveHint();
        isGestureUsedUp = true;
        return false;
    }
    if (isSmartFill)
        return false;
    bool used = handleTapGesture(point);
    // The first tap only ended the check display: the press is used up.
    if (isGestureUsedUp)
        return false;
    if (used && !isModelSolved())
        used = handleTapGesture(point);
    if (isModelSolved()) {
        // A step solved the board: the gesture ends there (the second step
        // would change a solved board whose history the first emptied).
        isTouchPending = false;
        return false;
    }
    addDragDisplayForCell(getCellIndexAt(point), true, appliedValue >= 0);
    isMultiTapActive = true;
    if (isTapCycleOpen) {
        if (QVDapploModelBoard* model = getDapploModel())
            model->openHistoryGroup();
    }
    return used;
}

bool QVDapploGuiBoard::initDragGesture(engine::Point point)
{
    if (!handleTapGesture(point))
        return false;
    // A tap that solved the board ends the gesture: no drag to open.
    if (isModelSolved())
        return false;
    if (isTapCycleOpen) {
        if (QVDapploModelBoard* model = getDapploModel())
            model->openHistoryGroup();
    }
    return true;
}

bool QVDapploGuiBoard::handleEndGesture(engine::Point point)
{
    QVGenModelBoard* model = getModelBoard();
    // The group closed here is the one the gesture's first tap reopened:
    // a cycle still open goes on from its new end.
    bool closing = model && model->getIsInGroupUpdate();
    closeOpenGroups(model);
    if (closing && isTapCycleOpen)
        tapCycleGroupEnd = newestHistoryEntry(model);
    if ((isPrecisionCursor && isGestureActive) || (!isPrecisionCursor && isMultiTapActive)) {
        // Off the board there is no cell to take the value from.
        int cell = getCellIndexAt(point);
        if (cell >= 0)
            startCellValue = cellValue(cell);
    }
    if (cursor) {
        cursor->setIsBounded(!isPanned);
        snapCursor();
        cursor->setIsBounded(true);
        if (!isSmartFill) {
            if (QVDapploSquareCursor* square = squareCursorOf(cursor.get()))
                square->setShowFrame(true);
        }
    }
    if (!isPrecisionCursor) {
        QVAppUtils::cancelPerformSelector(dirtyHintsCallTag);
        QVAppUtils::performSelector(this, &QVDapploGuiBoard::updateDirtyHints, dirtyHintsDelay, dirtyHintsCallTag);
        animateDragIndexes();
    }
    isOneFingerPan = false;
    isMultiTapActive = false;
    isGestureUsedUp = false;
    return true;
}

// --- touch highlight

void QVDapploGuiBoard::addDragDisplayForCell(int cell, bool showFrame, bool tint)
{
    addDragDisplayForCell(cell, showFrame, tint, isSmartFill ? blockFrame : cellFrame);
}

void QVDapploGuiBoard::addDragDisplayForCell(int cell, bool showFrame, bool tint, engine::Rect frame)
{
    if (cell < 0 || isModelSolved())
        return;
    // Cells beyond the built layers (no board yet, or an index from outside)
    // have nothing to highlight.
    if (cell >= static_cast<int>(dragFrames.size()) || cell >= static_cast<int>(cellSquares.size()) ||
        cell >= static_cast<int>(markNodes.size()))
        return;
    removeErrorFromLayerForCell(cell);
    if (showFrame) {
        if (QVDapploSquareCursor* dragFrame = getDragFrame(cell)) {
            dragFrame->stopAllActions();
            dragFrame->setFrame(frame);
            dragFrame->setVisible(true);
            dragFrame->setOpacity(255);
            dragFrame->setColor(touchColor);
        }
    }
    if (tint) {
        // Only the node that takes the tint is made; the other one, if the
        // cell has it, stops its animation.
        bool markShown = isMarkShown(cell);
        QVDapploZeroXNode* mark = markShown ? getMarkNode(cell) : markNodes[static_cast<std::size_t>(cell)].get();
        engine::Sprite* square = markShown ? cellSquares[static_cast<std::size_t>(cell)].get() : getCellSquare(cell);
        if (mark)
            mark->stopAllActions();
        if (square)
            square->stopAllActions();
        if (markShown && mark)
            mark->setColor(touchColor);
        else if (square)
            square->setColor(touchColor);
    }
    if (!animatedCells)
        animatedCells = QVGenModelIntSet::create();
    animatedCells->addValue(cell);
}

void QVDapploGuiBoard::animateDragIndexes()
{
    if (!animatedCells)
        return;
    // A copy: the end handlers may run while the set is refilled.
    std::vector<int> cells(animatedCells->begin(), animatedCells->end());
    for (int cell : cells) {
        if (cell < 0 || cell >= static_cast<int>(dragFrames.size()) ||
            cell >= static_cast<int>(cellSquares.size()) || cell >= static_cast<int>(markNodes.size()))
            continue;
        if (QVDapploSquareCursor* dragFrame = getDragFrame(cell)) {
            playDirector();
            dragFrame->runAction(engine::Sequence::create(
                {engine::FadeOut::create(appliedValue < 0 ? fadeAfterClear : fadeAfterPaint),
                 engine::CallFunc::create(this, &QVDapploGuiBoard::onDragNodeAnimationEnd,
                                          static_cast<engine::Node*>(dragFrame))}));
        }
        int value = cellValue(cell);
        if (value < 0)
            continue;
        engine::Node* target = nullptr;
        engine::Color3B color;
        if (value == 0) {
            target = getMarkNode(cell);
            color = markColor;
        } else {
            target = getCellSquare(cell);
            color = paletteColor(value);
        }
        if (!target)
            continue;
        playDirector();
        target->runAction(engine::Sequence::create(
            {engine::DelayTime::create(fillDelay), engine::TintTo::create(fillDuration, color),
             engine::CallFunc::create(this, &QVDapploGuiBoard::onFillNodeAnimationEnd,
                                      static_cast<engine::Ref*>(engine::Integer::create(cell)))}));
    }
    animatedCells->removeAllValues();
}

void QVDapploGuiBoard::onDragNodeAnimationEnd(engine::Node* node)
{
    if (node) {
        node->setVisible(false);
        node->setOpacity(255);
    }
    pauseDirector();
}

void QVDapploGuiBoard::onFillNodeAnimationEnd(engine::Ref* cellObject)
{
    if (auto* cell = dynamic_cast<engine::Integer*>(cellObject))
        updateCell(cell->getValue());
    pauseDirector();
}

// --- cursor

void QVDapploGuiBoard::updateCursor()
{
    if (isMoveHintShown())
        return;
    if (QVDapploSquareCursor* square = squareCursorOf(cursor.get()))
        square->setFrame(isSmartFill ? cursorBlockFrame : cursorCellFrame);
    refreshCursorLocation(engine::Point());
    snapCursor();
}

void QVDapploGuiBoard::refreshCursorLocation(engine::Point offset)
{
    if (isMoveHintShown())
        return;
    isPanned = false;
    QVGenGuiBoard::refreshCursorLocation(offset);
    if (!cursor)
        return;
    cursor->setVisible(isPrecisionCursor && !isModelSolved());
    if (QVDapploSquareCursor* square = squareCursorOf(cursor.get())) {
        square->setShowCenter(!isLongPressPending);
        square->setCenterMode2(isGestureActive);
    }
    applyMaskingRule(maskingNode.get(), cursor.get(), isSmartFill, isPrecisionCursor, getBoardSize());
}

void QVDapploGuiBoard::snapCursor()
{
    if (!cursor)
        return;
    // Through the setter, so the window bound applies to where it is now.
    cursor->setPosition(cursor->getPosition());
    float half = static_cast<float>(cellSize()) / 2;
    engine::Point target = getCellAnchorAt(cursor->getPosition()) + engine::Point(half, half);
    engine::Point distance;
    if (cursor->getIsBounded()) {
        cursor->setPosition(target);
        engine::Point remaining = target - cursor->getPosition();
        float cell = static_cast<float>(cellSize());
        distance = engine::Point(oneCellShorter(remaining.x, cell), oneCellShorter(remaining.y, cell));
    } else {
        distance = target - cursor->getPosition();
    }
    if (distance != engine::Point())
        refreshCursorLocation(distance);
    if (QVDapploSquareCursor* square = squareCursorOf(cursor.get()))
        square->setShowCenter(false);
    applyMaskingRule(maskingNode.get(), cursor.get(), isSmartFill, isPrecisionCursor, getBoardSize());
}

// --- the host's actions

void QVDapploGuiBoard::onActionUndo(engine::Ref*)
{
    resetTapCycle();
    if (QVGenModelBoard* model = getModelBoard())
        model->undo(false);
}

void QVDapploGuiBoard::onActionRedo(engine::Ref*)
{
    resetTapCycle();
    if (QVGenModelBoard* model = getModelBoard())
        model->redo();
}

void QVDapploGuiBoard::onActionRestart(engine::Ref*)
{
    resetTapCycle();
    isAutoFill = false;
    clear();
    showErrors(false, false);
}

void QVDapploGuiBoard::onActionSmartFill(engine::Ref*)
{
    updatePreferences();
    if (isMoveHintShown())
        hideMoveHint();
    if (shownErrorsCount >= 1) {
        showErrors(isShowErrors, false);
        shownErrorsCount = 0;
    }
}

void QVDapploGuiBoard::resetTapCycle()
{
    tapCycleCount = 0;
    isTapCycleOpen = false;
    tapCycleGroupEnd = nullptr;
}
