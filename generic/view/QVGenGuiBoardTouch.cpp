// Touch and gesture recognition: the engine's four single-touch callbacks
// turned into calls of the gesture operations.
//
// Two modes. In cursor mode (isFingerTap false) the finger pushes the cursor
// by its own motion, like a touchpad, and every gesture acts at the cursor;
// a drag reaches the family view only after it accepted a long press. In
// finger mode the gestures act at the point under the finger.
//
// The dispatcher hands over one touch per call, and only the touch of the
// event has moved: the other finger of a pair still shows the motion of its
// own last event as location - previous. Counting that stale motion again
// would pan the board by both fingers' motions at every event, twice as far
// as their midpoint went. So in an event of one finger of a pair, the other
// finger counts as not moved (its previous location is its location), for
// the classification and for the pan alike.

#include "generic/view/QVGenGuiBoard.h"

#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "generic/view/QVGenGuiCursor.h"
#include "generic/view/QVGenGuiUtils.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char* longPressKey = "longPressEnded";
constexpr const char* cursorTipShownKey = "CursorTipWasShown";

// A single finger that moved this far from its start pans the board in
// one-finger pan mode.
constexpr float oneFingerPanStart = 20;
// Change of finger distance (times the zoom factor) before a pinch zooms.
constexpr float pinchDeadZone = 8;
// How much one motion measure must dominate the others to name the gesture.
constexpr float dominance = 1.4f;
// Exponential smoothing of the motion measures: old × keep + new × take.
constexpr float keep = 0.6f;
constexpr float take = 1.0f - keep;

float distance(engine::Point a, engine::Point b) { return (a - b).length(); }

engine::Point midpoint(engine::Point a, engine::Point b) { return (a + b) * 0.5f; }

std::function<void()>& cursorTipHandler()
{
    static std::function<void()> handler;
    return handler;
}

// True when `a` dominates `b` (a zero `b` is dominated by anything).
bool dominates(float a, float b) { return b == 0 || a / b > dominance; }

} // namespace

void QVGenGuiBoard::setCursorTipHandler(std::function<void()> handler) { cursorTipHandler() = std::move(handler); }

void QVGenGuiBoard::alertCursorTip()
{
    if (cursorTipHandler())
        cursorTipHandler()();
}

engine::Point QVGenGuiBoard::boardPointOfView(engine::Point viewLocation) const
{
    return convertToNodeSpace(engine::Director::shared().convertToGL(viewLocation));
}

engine::Point QVGenGuiBoard::cursorPosition() const { return cursor ? cursor->getPosition() : engine::Point(); }

engine::Point QVGenGuiBoard::boundToCursorBounds(engine::Point point) const
{
    if (cursorBounds == engine::Rect())
        return point;
    return QVGenGuiUtils::boundPoint(point, cursorBounds);
}

void QVGenGuiBoard::moveCursorToCellCenterAt(engine::Point point)
{
    if (!cursor)
        return;
    // Straight onto the cell, not by a delta through cursorBounds: the cell
    // under the finger is the place, wherever the bounds lie.
    cursor->setPosition(getCellCenterAt(point));
    refreshCursorLocation(engine::Point());
}

void QVGenGuiBoard::cancelLongPress()
{
    unschedule(longPressKey);
    isLongPressPending = false;
}

bool QVGenGuiBoard::onTouchBegan(engine::Touch* touch)
{
    // A solved board takes every touch, so nothing behind it reacts, and
    // makes nothing of it.
    if (isModelSolved())
        return true;
    if (!touch || (firstTouch && secondTouch) || touch == firstTouch.get() || touch == secondTouch.get())
        return false;
    if (getNumberOfRunningActions() > 0)
        return false;

    double now = engine::Clock::now();
    engine::Point location = touch->getLocationInView();
    if (!firstTouch) {
        isTapCandidate = true;
        if (isCursorTipPending && cursor) {
            engine::Point p = boardPointOfView(location);
            engine::Point c = cursor->getPosition();
            float r = static_cast<float>(cellSize()) / 1.5f + 10 / getScale();
            if (p.x >= c.x - r && p.x <= c.x + r && p.y >= c.y - r && p.y <= c.y + r) {
                // The touch that shows the tip does nothing else.
                alertCursorTip();
                isCursorTipPending = false;
                engine::Settings::shared().setBoolForKey(cursorTipShownKey, true);
                engine::Settings::shared().flush();
                return false;
            }
        }
        firstTouch = touch;
        firstTouchTime = now;
        firstTouchStart = location;
        firstTouchLast = location;
        firstMoveOffset = 0;
        if (isFingerTap)
            isGestureActive = handleBeginGesture(boardPointOfView(firstTouchStart));
        else
            handleBeginGesture(cursorPosition());
        if (longPressDelay > 0) {
            unschedule(longPressKey);
            scheduleOnce(longPressKey, [this](float dt) { longPressEnded(dt); }, longPressDelay);
            isLongPressPending = true;
        }
    } else {
        // A refused second finger leaves the single-finger gesture as it is.
        if (!handleMultiBeginGesture(cursorPosition()))
            return false;
        firstTouchTime = now;
        firstTouchStart = firstTouch->getLocationInView();
        firstMoveOffset = 0;
        isPanning = false;
        secondTouch = touch;
        secondTouchTime = now;
        secondTouchStart = location;
        secondTouchLast = location;
        secondMoveOffset = 0;
        cancelLongPress();
        gestureKind = 0;
        smoothedTranslation = 0;
        smoothedRadial = 0;
        smoothedTangential = 0;
        pinchFactor = 1;
        pinchReferenceDistance = distance(firstTouchStart, secondTouchStart);
        firstPairStepLocation = firstTouchStart;
        secondPairStepLocation = secondTouchStart;
        isPairMotionPending = false;
        if (handleEndGesture(cursorPosition()))
            isGestureActive = false;
    }
    gesturePoint = isFingerTap ? boardPointOfView(firstTouchStart) : cursorPosition();
    playDirector();
    return true;
}

void QVGenGuiBoard::longPressEnded(float)
{
    detectedPressGesture(gesturePoint);
    if (isFingerTap) {
        // Off the board nothing happens; the press stays pending until the
        // finger moves away or lifts.
        if (!getIsPointOnBoard(gesturePoint))
            return;
        moveCursorToCellCenterAt(gesturePoint);
    }
    isLongPressPending = false;
    isGestureActive = handlePressGesture(gesturePoint);
}

void QVGenGuiBoard::onTouchMoved(engine::Touch* touch)
{
    if (isModelSolved() || !firstTouch)
        return;
    // A touch claimed but not tracked (it began on a solved board, or the
    // view let go of it when closing) moves nothing.
    if (!touch || (touch != firstTouch.get() && touch != secondTouch.get()))
        return;

    engine::Point location = firstTouch->getLocationInView();
    engine::Point previous = touch == firstTouch.get() ? firstTouch->getPreviousLocationInView() : location;
    float moved = distance(location, firstTouchStart);
    float cs = static_cast<float>(cellSize());

    if (isTapCandidate)
        isTapCandidate = moved < std::fmin(dragThreshold, cs * 0.7f * getScale()) - firstMoveOffset;
    if (isLongPressPending && !isFingerTap) {
        if (engine::Clock::now() - firstTouchTime > tapTime || moved > dragThreshold - firstMoveOffset)
            isGestureActive = false;
    }
    if (isLongPressPending && moved > dragThreshold)
        cancelLongPress();

    if (!secondTouch)
        onTouchMovedWithOneFinger(touch, location, previous);
    else
        onTouchMovedWithTwoFingers(touch, location, previous);
}

void QVGenGuiBoard::onTouchMovedWithOneFinger(engine::Touch* touch, engine::Point location, engine::Point previous)
{
    // The first move event of a finger is mostly the jitter of putting it
    // down: it becomes the new start, and its length is deducted from the
    // tap and long-press radii. In cursor mode it does not move the cursor.
    if (touch == firstTouch.get() && firstMoveOffset == 0) {
        engine::Point now = touch->getLocationInView();
        firstMoveOffset = distance(firstTouchStart, now);
        firstTouchStart = now;
        if (!isFingerTap)
            return;
    }

    const engine::Director& director = engine::Director::shared();
    engine::Point windowLocation = director.convertToGL(location);
    engine::Point windowPrevious = director.convertToGL(previous);

    if ((isOneFingerPan || isPanning) && (isPanning || distance(location, firstTouchStart) > oneFingerPanStart)) {
        isPanning = true;
        handlePanGesture(cursorPosition(), windowLocation - windowPrevious);
    } else if (!isOneFingerPan) {
        engine::Point delta = convertToNodeSpace(windowLocation) - convertToNodeSpace(windowPrevious);
        engine::Point old = cursorPosition();
        engine::Point target = boundToCursorBounds(old + delta);
        if (isGestureActive && !isModelSolved() && target != old)
            detectedDragGesture(target);
        refreshCursorLocation(delta);
        if (!isTapCandidate && isGestureActive && !isModelSolved() && cursorPosition() != old)
            isGestureActive = handleDragGesture(cursorPosition());
    }
    firstTouchLast = location;
}

void QVGenGuiBoard::onTouchMovedWithTwoFingers(engine::Touch* touch, engine::Point location, engine::Point previous)
{
    engine::Point location2 = secondTouch->getLocationInView();
    engine::Point previous2 = touch == secondTouch.get() ? secondTouch->getPreviousLocationInView() : location2;

    if (firstMoveOffset > 0) {
        firstTouchStart = location;
        secondTouchStart = location2;
        firstMoveOffset = 0;
    }
    if (firstTouchLast == location && secondTouchLast == location2)
        return;

    // The dispatcher hands over one finger per event, so an event shows only
    // half of the pair's motion: judged alone, two fingers moving together
    // along the line between them look like one finger moving towards the
    // other, a pinch. The motion is judged on the pair instead, at a pair
    // step: an event after which both fingers have moved since the last
    // step, or one finger has moved twice (the other rests; a resting finger
    // sends nothing). The classification and the zoom run at pair steps,
    // from each finger's motion since the last one; the pan follows the
    // midpoint at every event.
    bool pairStep = isPairMotionPending;
    isPairMotionPending = !pairStep;
    if (pairStep) {
        analyzeTouches(firstPairStepLocation, secondPairStepLocation);
        firstPairStepLocation = location;
        secondPairStepLocation = location2;
    }
    isPanning = true;

    // The board point the zoom keeps still: the one under the fingers'
    // midpoint before this event, which the pans so far have kept under the
    // fingers and this event's pan carries on to their new midpoint.
    // (The midpoint after this event still lies under the board as it was
    // before this event's pan: zooming about it would slip the board by
    // that pan on every zoom step.)
    engine::Point heldPoint = midpoint(boardPointOfView(previous), boardPointOfView(previous2));
    if (pairStep && !isZooming && gestureKind == 2) {
        zoomCenter = heldPoint;
        float d = distance(location, location2);
        float z = pinchDeadZone * QVGenGuiUtils::getZoomFactor();
        // Leaving the dead zone moves the reference distance by the zone's
        // width, so the zoom starts from factor 1 instead of jumping.
        if (std::fabs(pinchReferenceDistance - d) > z) {
            isZooming = true;
            pinchReferenceDistance += pinchReferenceDistance > d ? -z : z;
        }
    }

    if (isGestureActive && !isModelSolved() && handleEndGesture(cursorPosition()))
        isGestureActive = false;

    if (pairStep && isZooming) {
        float d = distance(location, location2);
        zoomCenter = heldPoint;
        float old = pinchFactor;
        // Fingers that meet (distance 0) or a reference distance of 0 would
        // give a factor of 0 or infinity, and the next step a jump to a zoom
        // limit or NaN: such a step keeps the factor and the reference.
        if (gestureKind == 2) {
            float factor = d / pinchReferenceDistance;
            if (std::isfinite(factor) && factor > 0)
                pinchFactor = factor;
        } else {
            float reference = d / pinchFactor;
            if (std::isfinite(reference) && reference > 0)
                pinchReferenceDistance = reference;
        }
        handleZoomGesture(cursorPosition(), pinchFactor / old);
    }

    // Below the fit zoom the board stays put under two fingers.
    if (isPanning && getScale() >= getInitialZoom()) {
        engine::Point d = midpoint(location, location2) - midpoint(previous, previous2);
        // View y runs down, window y up.
        handlePanGesture(cursorPosition(), engine::Point(d.x, -d.y));
    }

    secondTouchLast = location2;
    firstTouchLast = location;
}

void QVGenGuiBoard::analyzeTouches(engine::Point firstPrevious, engine::Point secondPrevious)
{
    if (!firstTouch || !secondTouch)
        return;
    engine::Point locations[2] = {firstTouch->getLocationInView(), secondTouch->getLocationInView()};
    engine::Point previous[2] = {firstPrevious, secondPrevious};
    engine::Point center = midpoint(locations[0], locations[1]);

    engine::Point sum;
    float radial = 0, tangential = 0;
    for (int i = 0; i < 2; ++i) {
        engine::Point motion = locations[i] - previous[i];
        sum = sum + motion;
        engine::Point outwards = locations[i] - center;
        float length = outwards.length();
        // Two fingers on the same point have no direction from their
        // midpoint: the motion is all translation (a direction of 0/0 would
        // make the measures NaN for the rest of the pair's life).
        if (length > 0) {
            engine::Point u = outwards / length;
            radial += motion.x * u.x + motion.y * u.y;
            tangential += motion.x * u.y - motion.y * u.x;
        }
    }
    float translation = (sum * 0.5f).length();
    smoothedTranslation = keep * smoothedTranslation + take * translation;
    smoothedRadial = keep * smoothedRadial + take * (radial / 2);
    smoothedTangential = keep * smoothedTangential + take * (tangential / 2);

    // Radial motion weighs four times as much as the others: pinches win.
    float t = std::fabs(smoothedTranslation) * 0.5f;
    float z = std::fabs(smoothedRadial) * 2;
    float r = std::fabs(smoothedTangential) * 0.5f;
    if (dominates(t, z) && dominates(t, r))
        gestureKind = 1;
    else if (dominates(z, t) && dominates(z, r))
        gestureKind = 2;
    else if (dominates(r, t) && dominates(r, z))
        gestureKind = 3;
    else
        gestureKind = 0;
}

void QVGenGuiBoard::onTouchEnded(engine::Touch* touch)
{
    // The handlers below may let go of the touch; keep it for this call.
    engine::RefPtr<engine::Touch> ending = touch;
    if (touch && touch == firstTouch.get()) {
        if (!secondTouch && !isModelSolved()) {
            double elapsed = engine::Clock::now() - firstTouchTime;
            float radius = std::fmin(tapDistance, static_cast<float>(cellSize()) * 0.5f * getScale()) - firstMoveOffset;
            if (!isCancellingTrackedTouches && elapsed <= tapTime &&
                distance(firstTouchStart, touch->getLocationInView()) < radius) {
                detectedTapGesture(gesturePoint);
                if (!isFingerTap) {
                    handleTapGesture(gesturePoint);
                } else if (getIsPointOnBoard(gesturePoint)) {
                    moveCursorToCellCenterAt(gesturePoint);
                    handleTapGesture(gesturePoint);
                }
            }
            handleEndGesture(cursorPosition());
        }
        // The second finger, if any, becomes the first; it can no longer tap.
        bool hadSecond = static_cast<bool>(secondTouch);
        firstTouch = std::move(secondTouch);
        firstTouchStart = secondTouchStart;
        firstTouchLast = secondTouchLast;
        firstMoveOffset = secondMoveOffset;
        firstTouchTime = 0;
        if (hadSecond)
            handleMultiEndGesture(cursorPosition());
        secondTouch = nullptr;
    } else if (touch && touch == secondTouch.get()) {
        if (!isModelSolved())
            handleMultiEndGesture(cursorPosition());
        firstTouchTime = 0;
        secondTouch = nullptr;
    }
    cancelLongPress();
    isZooming = false;
    if (!firstTouch && !secondTouch)
        isPanning = false;
    isGestureActive = false;
    pauseDirector();
}

void QVGenGuiBoard::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

void QVGenGuiBoard::cancelTrackedTouches()
{
    isCancellingTrackedTouches = true;
    // The handlers let go of the touches; keep each alive for its call.
    if (secondTouch) {
        engine::RefPtr<engine::Touch> touch = secondTouch;
        onTouchCancelled(touch.get());
    }
    if (firstTouch) {
        engine::RefPtr<engine::Touch> touch = firstTouch;
        onTouchCancelled(touch.get());
    }
    isCancellingTrackedTouches = false;
}

void QVGenGuiBoard::setTouchEnabled(bool enabled)
{
    if (!enabled)
        cancelTrackedTouches();
    engine::Layer::setTouchEnabled(enabled);
}

void QVGenGuiBoard::onExit()
{
    cancelTrackedTouches();
    engine::Layer::onExit();
}
