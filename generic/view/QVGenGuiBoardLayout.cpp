// Zoom limits, zooming and panning.
//
// Every scale and position the framework gives the layer goes through zoom
// and pan, which clamp: values from the view-state file or from gestures
// may be anything (NaN and infinities included) and still end inside the
// limits. Minima and maxima are fmin/fmax, which ignore a NaN operand.

#include "generic/view/QVGenGuiBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/scene/Director.h"

#include <climits>
#include <cmath>

namespace {

// Truncation towards zero that stays defined for NaN and for values beyond
// the integer range (a plain cast of those is undefined behaviour).
double truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// A window no wider than its margins would give a zero or negative zoom: a
// board collapsed to a point or drawn mirrored, and a layer transform that
// cannot be inverted. The scale never goes below this.
constexpr float smallestScale = 1e-3f;

} // namespace

engine::Size QVGenGuiBoard::getWinSize() const { return engine::Director::shared().getWinSize(); }

engine::Size QVGenGuiBoard::getBoardSize() const
{
    float cs = static_cast<float>(cellSize());
    return engine::Size(static_cast<float>(colsCount()) * cs, static_cast<float>(rowsCount()) * cs);
}

engine::Rect QVGenGuiBoard::getBoardFrame() const
{
    engine::Size board = getBoardSize();
    float w = std::trunc(board.width), h = std::trunc(board.height);
    engine::Point position = getPosition();
    return engine::Rect(position.x, position.y, w * getScaleX() - 1, h * getScaleY() - 1);
}

float QVGenGuiBoard::getZoomFactorForWinSize(engine::Size size) const
{
    float reference = 320;
    if (QVAppUtils::isDeviceTablet())
        reference = size.width > size.height ? 1024 : 768;
    return size.width / reference;
}

float QVGenGuiBoard::getInitialZoomForWinSize(engine::Size size) const
{
    engine::Size board = getBoardSize();
    // An empty board fits at any zoom on that axis.
    float x = board.width > 0 ? (size.width - 2 * boardMargin) / board.width : INFINITY;
    float y = board.height > 0 ? (size.height - 2 * boardMargin) / board.height : INFINITY;
    return std::fmin(x, y);
}

float QVGenGuiBoard::getMinZoomForWinSize(engine::Size size) const
{
    float factor = getZoomFactorForWinSize(size);
    float cs = static_cast<float>(cellSize());
    float initial = getInitialZoomForWinSize(size);
    if (isModelSolved())
        return std::fmin(0.75f * initial, factor * solvedMinCellSize / cs);
    float smallestCell = QVAppUtils::isDeviceTablet() ? tabletMinCellSize : phoneMinCellSize;
    return std::fmin(initial, factor * smallestCell / cs);
}

float QVGenGuiBoard::getMaxZoomForWinSize(engine::Size size) const
{
    return getZoomFactorForWinSize(size) * (QVAppUtils::isDeviceTablet() ? tabletMaxZoom : phoneMaxZoom);
}

float QVGenGuiBoard::getMinZoom() const { return getMinZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::getInitialZoom() const { return getInitialZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::getMaxZoom() const { return getMaxZoomForWinSize(getWinSize()); }

float QVGenGuiBoard::zoom(float scale, engine::Point pivot) { return zoom(scale, pivot, nullptr, getWinSize()); }

float QVGenGuiBoard::zoom(float scale, engine::Point pivot, engine::Array* actions)
{
    return zoom(scale, pivot, actions, getWinSize());
}

float QVGenGuiBoard::zoom(float scale, engine::Point pivot, engine::Array* actions, engine::Size winSize)
{
    float current = getScale();
    float lo = getMinZoomForWinSize(winSize);
    float hi = getMaxZoomForWinSize(winSize);
    float fit = isModelSolved() ? lo : getInitialZoomForWinSize(winSize);

    // Asking for the scale the board already has while it sits at its fit
    // zoom re-fits it: that is how a rotation keeps a fitted board fitted.
    float target = (scale == current && isFitZoom) ? fit : scale;
    float applied = std::fmin(hi, std::fmax(lo, target));
    if (!(applied >= smallestScale))
        applied = smallestScale;

    if (actions)
        actions->addObject(engine::ScaleTo::create(animationDuration(), applied));
    else
        setScale(applied);

    // The position that keeps the pivot at the same window point.
    engine::Point position = getPosition();
    engine::Point moved(position.x - pivot.x * (applied - current), position.y - pivot.y * (applied - current));
    pan(moved, actions, applied);

    isFitZoom = applied == fit || fit > hi || fit < lo;
    return applied;
}

void QVGenGuiBoard::pan(engine::Point position, engine::Array* actions) { pan(position, actions, getScale()); }

void QVGenGuiBoard::pan(engine::Point position, engine::Array* actions, float scale)
{
    pan(position, actions, scale, getWinSize());
}

void QVGenGuiBoard::pan(engine::Point position, engine::Array* actions, float scale, engine::Size winSize)
{
    engine::Size board = getBoardSize();
    double sw = static_cast<double>(board.width) * scale;
    double sh = static_cast<double>(board.height) * scale;
    double m = boardMargin;

    // Horizontal gap: the margin, or half the spare width of a narrow board
    // (truncated, so the odd point goes to the left). The top gap never
    // exceeds it, so a tall window keeps its spare height below the board.
    double mx = truncateToInt(std::fmax(m, (winSize.width - sw) / 2));
    double my = truncateToInt(std::fmin(mx, std::fmax(m, (winSize.height - sh) / 2)));
    double x = std::fmax(winSize.width - sw - mx, std::fmin(mx, static_cast<double>(position.x)));
    double y = std::fmax(winSize.height - sh - my, std::fmin(my, static_cast<double>(position.y)));
    engine::Point bounded(static_cast<float>(x), static_cast<float>(y));

    if (actions)
        actions->addObject(engine::MoveTo::create(animationDuration(), bounded));
    else
        setPosition(bounded);
}

void QVGenGuiBoard::rotateBoardToOrientation()
{
    zoom(getScale(), engine::Point(), nullptr, getWinSize());
    pan(getPosition(), nullptr, getScale(), getWinSize());
}
