// Creation, layers, cell and digit colours, model notifications, settings
// and the draw step of the product board view.

#include "family/view/QVDapploGuiBoard.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Settings.h"
#include "engine/base/String.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "family/format/QVDapploFormatData.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploCellStamp.h"
#include "family/view/QVDapploDigitInk.h"
#include "family/view/QVDapploGroupNode.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/view/QVGenGuiDrawPrimitives.h"
#include "generic/view/QVGenGuiMaskingNode.h"
#include "generic/view/QVGenGuiUtils.h"
#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr engine::Color3B cursorColor{255, 0, 0};
constexpr std::uint32_t gridGrey = 128;

// The picture the cell squares are cut from. Only its texel (2, 2) is used,
// stretched and tinted into every square, so a small white picture made here
// stands in for the asset when nothing is kept under its name yet; a real
// "sym32.png" put into the cache first is used instead.
engine::Texture2D* cellSquareTexture()
{
    static constexpr const char* key = "sym32.png";
    engine::TextureCache& cache = engine::TextureCache::shared();
    if (engine::Texture2D* kept = cache.textureForKey(key))
        return kept;
    constexpr int side = 4;
    engine::Image* image = engine::Image::create();
    if (!image->initWithRawData(std::vector<std::uint8_t>(side * side * 4, 255), side, side, true))
        return nullptr;
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    if (!texture)
        return nullptr;
    // Registered, so that a lost graphics context gives the white back.
    cache.registerImage(texture, image);
    cache.addTexture(texture, key);
    return texture;
}

std::uint32_t rgbOf(engine::Color3B color)
{
    return (static_cast<std::uint32_t>(color.r) << 16) | (static_cast<std::uint32_t>(color.g) << 8) | color.b;
}

engine::Color3B colorOf(std::uint32_t rgb)
{
    return {static_cast<unsigned char>((rgb >> 16) & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
            static_cast<unsigned char>(rgb & 0xFF)};
}

float digitScaleFor(float viewScale) { return viewScale <= 1.5f ? 1.0f : 2.0f; }

// The clue digits 0 to 9, one strip of them per digit scale.
constexpr int digitCount = 10;

// Where a digit sprite's corner goes in its cell, from the cell's
// bottom-left corner, for a sprite drawn at 1 / `scale` from a box of
// `boxHeight` texels. The digit's ink is put on the cell's centre: the box
// is taller than the cell and the label centres the font's line box in it
// (room for descenders below the digits, for accents above), so a box
// placed on the cell puts the digits high, their tops against the grid
// line above. A digit whose ink is not known (a box the label left empty)
// gets the box placed a little above the cell's bottom edge instead.
engine::Point digitOffset(const std::vector<std::optional<engine::Point>>& ink, int digit, float scale,
                          float boxHeight)
{
    const float half = QVDapploGuiBoard::cellSide / 2.0f;
    auto index = static_cast<std::size_t>(digit);
    if (index >= ink.size() || !ink[index])
        return engine::Point(0, QVDapploGuiBoard::cellSide * 0.08f);
    // Texel rows run downwards from the box's top; the sprite's y upwards
    // from its bottom.
    engine::Point centre = *ink[index];
    return engine::Point(half - centre.x / scale, half - (boxHeight - centre.y) / scale);
}

// Runs `body` on every cell, with the temporaries a cell's work makes
// released every few thousand cells: a board of a million cells would
// otherwise hold them all until the frame ends.
template <class Body>
void forEachCellDraining(int cells, Body body)
{
    constexpr int chunk = 4096;
    for (int first = 0; first < cells; first += chunk) {
        engine::AutoreleasePool pool;
        int end = std::min(cells, first + chunk);
        for (int cell = first; cell < end; ++cell)
            body(cell);
    }
}

std::string scaleKey(float scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(scale));
    return text;
}

} // namespace

QVDapploGuiBoard* QVDapploGuiBoard::create()
{
    auto* view = new QVDapploGuiBoard();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    return engine::autoreleased(view);
}

QVDapploGuiBoard::QVDapploGuiBoard() = default;

QVDapploGuiBoard::~QVDapploGuiBoard()
{
    // Before the fields go: no notification may reach a half-destroyed view.
    engine::NotificationCenter::shared().removeAllObservers(this);
}

bool QVDapploGuiBoard::init()
{
    if (!QVGenGuiBoard::init())
        return false;

    paintValue = 1;
    appliedValue = 0;
    errorColor = {255, 0, 0};
    hintScale = 0;
    isSmartFill = false;
    animatedCells = QVGenModelIntSet::create();
    dragThreshold = 5 * QVAppUtils::getDeviceDensity();
    longPressDelay = 0.42f;
    savedCursorTip = isCursorTipPending;
    cellSquares.clear();
    hintSprites.clear();
    markNodes.clear();
    dragFrames.clear();

    paletteColors.clear();
    if (QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle()) {
        if (auto* data = dynamic_cast<QVDapploFormatData*>(puzzle->getData())) {
            for (engine::Ref* entry : *data->getPalette()->getColors()) {
                auto* color = dynamic_cast<QVGenFormatColor*>(entry);
                paletteColors.push_back(color ? colorOf(color->getRgb()) : engine::Color3B{0, 0, 0});
            }
        }
    }

    // The notification center keeps one registration per observer and name,
    // and the framework has already registered this view for the cell-change
    // and cleared notifications. Those two registrations are replaced by one
    // handler each that runs the framework's handler first and then the
    // product's, which is the order two registrations would give.
    auto& center = engine::NotificationCenter::shared();
    center.removeObserver(this, NOTIFY_CELL_CHANGED);
    center.addObserver(this, NOTIFY_CELL_CHANGED, [this](engine::Ref* object) {
        QVGenGuiBoard::onPuzzleChanged(object);
        onPuzzleChanged();
        onCellChanged(object);
    });
    center.addObserver(this, &QVDapploGuiBoard::onDataUpdated, NOTIFY_SOLVED);
    center.removeObserver(this, NOTIFY_CLEARED);
    center.addObserver(this, NOTIFY_CLEARED, [this](engine::Ref* object) {
        QVGenGuiBoard::onPuzzleChanged(object);
        onDataUpdated(object);
    });
    center.addObserver(this, &QVDapploGuiBoard::onGroupUpdateEnd, NOTIFY_GROUP_END);
    center.addObserver(this, &QVDapploGuiBoard::onSelectedCellChanged, NOTIFY_SELECTED_CHANGED);
    center.addObserver(this, &QVDapploGuiBoard::onActionsShowed, NOTIFY_ACTIONS_SHOWED);
    center.addObserver(this, &QVDapploGuiBoard::onActionUndo, NOTIFY_ACTION_UNDO);
    center.addObserver(this, &QVDapploGuiBoard::onActionRedo, NOTIFY_ACTION_REDO);
    center.addObserver(this, &QVDapploGuiBoard::onActionRestart, NOTIFY_ACTION_RESTART);
    center.addObserver(this, &QVDapploGuiBoard::onActionShowSolution, NOTIFY_ACTION_SHOW_SOLUTION);
    center.addObserver(this, &QVDapploGuiBoard::onActionCheckPuzzle, NOTIFY_ACTION_CHECK_PUZZLE);
    center.addObserver(this, &QVDapploGuiBoard::onActionFixPuzzle, NOTIFY_ACTION_FIX_PUZZLE);
    center.addObserver(this, &QVDapploGuiBoard::onActionShowAssistant, NOTIFY_ACTION_SHOW_ASSISTANT);
    center.addObserver(this, &QVDapploGuiBoard::onActionSmartFill, NOTIFY_ACTION_SMART_FILL);
    return true;
}

void QVDapploGuiBoard::initializeGui()
{
    int rows = rowsCount();
    int cols = colsCount();
    int cells = rows * cols;
    float width = static_cast<float>(cols * cellSide);
    float height = static_cast<float>(rows * cellSide);
    engine::Texture2D* squareTexture = cellSquareTexture();

    squareBatch = engine::SpriteBatchNode::createWithTexture(squareTexture, cells);
    squareStamp = nullptr;
    if (squareBatch) {
        engine::Sprite* square = engine::Sprite::createWithTexture(squareTexture, engine::Rect(2, 2, 1, 1));
        square->setAnchorPoint(engine::Point());
        square->setScale(cellSide);
        squareStamp = QVDapploCellStamp::create(square);
        squareBatch->addChild(squareStamp.get(), -1);
    }
    markContainer = engine::Node::create();
    markStamp = QVDapploCellStamp::create(
        QVDapploZeroXNode::create(engine::Rect(0, 0, cellSide, cellSide), markColor));
    if (markStamp)
        markContainer->addChild(markStamp.get(), -1);
    errorLayer = engine::Node::create();
    dragFrameContainer = engine::Node::create();
    if (squareBatch)
        addChild(squareBatch.get(), -5);
    addChild(markContainer.get(), -4);
    addChild(errorLayer.get(), -3, errorLayerTag);
    // Stands where the digits go until buildHintsWithScale replaces it.
    if (engine::SpriteBatchNode* placeholder = engine::SpriteBatchNode::createWithTexture(squareTexture, cells))
        addChild(placeholder, -2, digitLayerTag);

    hintOutline = QVDapploGroupNode::create();
    addChild(hintOutline.get(), 1, hintOutlineTag);
    hintOutline->setVisible(false);

    auto count = static_cast<std::size_t>(cells > 0 ? cells : 0);
    cellSquares.assign(count, nullptr);
    hintSprites.assign(count, nullptr);
    markNodes.assign(count, nullptr);
    dragFrames.assign(count, nullptr);

    QVDapploSquareCursor* squareCursor =
        QVDapploSquareCursor::create(engine::Rect(-16, -16, cellSide, cellSide), cursorColor);
    setCursor(squareCursor);
    maskingNode = QVGenGuiMaskingNode::create();
    maskingNode->setClippingRegion(engine::Rect(0, 0, width, height));
    addChild(maskingNode.get(), 1);
    if (squareCursor)
        maskingNode->addChild(squareCursor, 1);
    maskingNode->addChild(dragFrameContainer.get(), 2);

    touchStartPoint = engine::Point();
    QVGenGuiBoard::initializeGui();
    if (!isPrecisionCursor)
        cursorBounds = engine::Rect();

    gridLines.clear();
    for (int c = 1; c < cols; ++c) {
        float x = static_cast<float>(cellSide * c);
        gridLines.emplace_back(x, 0);
        gridLines.emplace_back(x, height);
    }
    for (int r = 1; r < rows; ++r) {
        float y = static_cast<float>(cellSide * r);
        gridLines.emplace_back(0, y);
        gridLines.emplace_back(width, y);
    }
    boardCorners = {engine::Point(0, 0), engine::Point(0, height), engine::Point(width, height),
                    engine::Point(width, 0)};

    // No cell has a node of its own yet: the stamps draw them all.
    std::vector<engine::Point> origins(count);
    forEachCellDraining(cells, [&](int cell) { origins[static_cast<std::size_t>(cell)] = cellOrigin(cell); });
    if (squareStamp)
        squareStamp->setCellOrigins(origins);
    if (markStamp)
        markStamp->setCellOrigins(std::move(origins));
    forEachCellDraining(cells, [this](int cell) { updateCell(cell); });

    buildHintsWithScale(digitScaleFor(getScale()));
    updateHints();
    updateCursor();
    isAutoFill = false;
    updatePreferences();
    rotateBoardToOrientation();
}

void QVDapploGuiBoard::draw(engine::NodeRenderer& renderer)
{
    QVGenGuiBoard::draw(renderer);
    if (boardCorners.size() != 4)
        return;
    const float grey = static_cast<float>(gridGrey) / 255;
    engine::draw::drawColor4F(grey, grey, grey, 1);
    engine::draw::lineWidth(1);
    if (!isModelSolved() && !gridLines.empty())
        drawLines(gridLines.data(), static_cast<unsigned>(gridLines.size()), engine::Color4F{grey, grey, grey, 1});
    float border = getScale() < 0.5f ? 3.0f : 4.0f;
    engine::draw::lineWidth(border * engine::Director::shared().getContentScaleFactor());
    engine::draw::pointSize(border);
    engine::draw::drawLine(boardCorners[0], boardCorners[1]);
    engine::draw::drawLine(boardCorners[2], boardCorners[3]);
    engine::draw::drawLine(boardCorners[0], boardCorners[3]);
    engine::draw::drawLine(boardCorners[1], boardCorners[2]);
}

void QVDapploGuiBoard::rotateBoardToOrientation()
{
    // A running animation of the view (the zoom-out of a solved board, the
    // scroll to a hint) heads for a zoom and a place worked out for the old
    // window; finished, it would leave the board outside the new window's
    // limits. It ends here instead (its end handler would have let the
    // director pause): a solved board at the new window's smallest zoom, a
    // hint scrolled to again for the new window.
    bool interrupted = getNumberOfRunningActions() > 0;
    if (interrupted) {
        stopAllActions();
        pauseDirector();
        if (isModelSolved())
            zoom(getMinZoom(), engine::Point());
    }
    if (isMoveHintShown())
        hintOutline->buildOutlineWithBoard(this);
    QVGenGuiBoard::rotateBoardToOrientation();
    if (interrupted && !isModelSolved() && isMoveHintShown())
        scrollToMoveHint();
}

int QVDapploGuiBoard::getCellSize() const { return cellSide; }

void QVDapploGuiBoard::updatePreferences()
{
    engine::Settings& settings = engine::Settings::shared();
    engine::Size board = getBoardSize();

    // While a move hint is up the cursor stays hidden and its tip is only
    // saved (restored when the hint goes); shown here, the cursor would sit
    // on the hint and a touch near it would bring up the tip.
    bool hintShown = isMoveHintShown();
    bool& cursorTip = hintShown ? savedCursorTip : isCursorTipPending;
    isPrecisionCursor = settings.getBoolForKey("Settings-PrecisionCursor", true);
    if (isPrecisionCursor) {
        isLongPressPan = false;
        longPressDelay = 0.3f;
        isFingerTap = false;
        if (!settings.getBoolForKey("CursorTipWasShown", false))
            cursorTip = true;
        if (cursor)
            cursor->setVisible(!isModelSolved() && !hintShown);
        cursorBounds = engine::Rect(16, 16, board.width - 32, board.height - 32);
    } else {
        bool altLongPress = settings.getBoolForKey("Settings-AltLongPress", true);
        isLongPressPan = !altLongPress;
        longPressDelay = altLongPress ? 0.3f : 0.15f;
        isFingerTap = true;
        cursorTip = false;
        if (cursor)
            cursor->setVisible(false);
        cursorBounds = engine::Rect();
    }

    bool autoFill = settings.getBoolForKey("Settings-AutoFill", false);
    if (autoFill && autoFill != isAutoFill) {
        if (QVDapploModelBoard* model = getDapploModel())
            model->autoCompleteHints();
    }
    isAutoFill = autoFill;

    bool showErrorsSetting = settings.getBoolForKey("Settings-ShowErrors", false);
    if (showErrorsSetting != isShowErrors) {
        isShowErrors = showErrorsSetting;
        showErrors(showErrorsSetting, !showErrorsSetting);
        // The layer was rebuilt without the check's marks: a check display
        // left counting would swallow the next tap.
        shownErrorsCount = 0;
    }

    isSmartFill = settings.getBoolForKey("Settings-SmartFill", false);
    updateCursor();

    QVGenGuiBoard::updatePreferences();
}

float QVDapploGuiBoard::zoom(float scale, engine::Point pivot, engine::Array* actions, engine::Size winSize)
{
    float applied = QVGenGuiBoard::zoom(scale, pivot, actions, winSize);
    buildHintsWithScale(digitScaleFor(getScale()));
    updateDirtyHints();
    return applied;
}

void QVDapploGuiBoard::pan(engine::Point position, engine::Array* actions) { QVGenGuiBoard::pan(position, actions); }

void QVDapploGuiBoard::pan(engine::Point position, engine::Array* actions, float scale, engine::Size winSize)
{
    if (!isPanned && cursor) {
        cursor->setIsBounded(false);
        snapCursor();
        cursor->setIsBounded(true);
    }
    QVGenGuiBoard::pan(position, actions, scale, winSize);
    isPanned = true;
    updateDirtyHints();
}

void QVDapploGuiBoard::onPuzzleReloading(engine::Ref* object)
{
    isAutoFill = false;
    if (isMoveHintShown())
        hideMoveHint();
    QVGenGuiBoard::onPuzzleReloading(object);
}

void QVDapploGuiBoard::onPuzzleChanged() {}

QVDapploModelBoard* QVDapploGuiBoard::getDapploModel() const
{
    return dynamic_cast<QVDapploModelBoard*>(getModelBoard());
}

void QVDapploGuiBoard::updateCell(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(cellSquares.size()) || !squareStamp || !markStamp)
        return;
    // A cell with nodes of its own is drawn by them, the rest by the stamps
    // (in the colours and the mark shape a node would be given here).
    auto index = static_cast<std::size_t>(cell);
    engine::Sprite* square = cellSquares[index].get();
    QVDapploZeroXNode* mark = markNodes[index].get();
    if (square)
        square->stopAllActions();
    if (mark)
        mark->stopAllActions();
    int value = cellValue(cell);
    bool marked = value == 0 && !isModelSolved();
    engine::Color3B squareColor = value < 0 ? undecidedSquareColor : marked ? markedSquareColor : paletteColor(value);
    if (square)
        square->setColor(squareColor);
    else
        squareStamp->showCell(cell, squareColor);
    if (mark) {
        if (marked) {
            mark->setColor(markColor);
            mark->calcPoints();
        }
        mark->setVisible(marked);
    } else if (marked) {
        markStamp->showCell(cell, markColor);
    } else {
        markStamp->hideCell(cell);
    }
}

bool QVDapploGuiBoard::isMarkShown(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(markNodes.size()))
        return false;
    if (QVDapploZeroXNode* mark = markNodes[static_cast<std::size_t>(cell)].get())
        return mark->isVisible();
    return markStamp && markStamp->isCellShown(cell);
}

void QVDapploGuiBoard::drawCell(int cell, const engine::Color3B* square, const engine::Color3B* mark,
                                const engine::Color3B* digit)
{
    if (markNodes.empty() || hintSprites.empty())
        return;
    if (square) {
        if (engine::Sprite* node = getCellSquare(cell)) {
            node->stopAllActions();
            node->setColor(*square);
        }
    }
    if (mark) {
        if (QVDapploZeroXNode* node = getMarkNode(cell)) {
            node->stopAllActions();
            node->calcPointsForWidth(5, 3);
            node->setColor(*mark);
            node->setVisible(true);
        }
    }
    if (digit && isClue(cell)) {
        if (engine::Sprite* node = getHintSprite(cell)) {
            node->setColor(*digit);
            node->setVisible(true);
        }
    }
}

engine::Color3B QVDapploGuiBoard::defaultHintColor(int cell) const
{
    if (!isClue(cell))
        return {255, 255, 255};
    int value = cellValue(cell);
    engine::Color3B background = value < 0 ? undecidedSquareColor : paletteColor(value);
    QVDapploModelBoard* model = getDapploModel();
    bool settled = isModelSolved() || (model && model->isHintFull(cell));
    std::uint32_t first = settled ? 0x9E9E9E : 0x000000;
    std::uint32_t second = settled ? 0x6C6C6C : 0xFFFFFF;
    return colorOf(QVGenGuiUtils::getBetterContrastForColor(rgbOf(background), first, second));
}

void QVDapploGuiBoard::updateHintCell(int cell) { updateHintCell(cell, defaultHintColor(cell)); }

void QVDapploGuiBoard::updateHintCell(int cell, engine::Color3B color)
{
    if (hintSprites.empty() || !isClue(cell))
        return;
    engine::Sprite* digit = getHintSprite(cell);
    if (!digit)
        return;
    digit->setColor(color);
    digit->setVisible(!isModelSolved());
}

void QVDapploGuiBoard::updateAll()
{
    int cells = static_cast<int>(markNodes.size());
    forEachCellDraining(cells, [this](int cell) {
        updateCell(cell);
        updateHintCell(cell);
        if (QVDapploSquareCursor* frame = dragFrames[static_cast<std::size_t>(cell)].get()) {
            frame->stopAllActions();
            frame->setOpacity(255);
            frame->setVisible(false);
        }
    });
    // Every touch animation has just been stopped, so no cell waits to be
    // animated back. A gesture whose change solved the board never reaches
    // its end (which would empty the set), and cells left in it would hold
    // the automatic error display up for good.
    if (animatedCells)
        animatedCells->removeAllValues();
    if (isModelSolved() && errorLayer)
        errorLayer->removeAllChildren();
}

void QVDapploGuiBoard::buildHintsWithScale(float scale)
{
    if (hintSprites.empty() || scale == hintScale)
        return;

    float w = engine::Director::shared().getContentScaleFactor() * cellSide * scale;
    float h = 1.1f * w;
    float stride = std::ceil(w);
    std::string key = scaleKey(scale);
    engine::TextureBase* texture = nullptr;
    auto kept = digitTextures.find(key);
    if (kept != digitTextures.end()) {
        texture = kept->second.get();
    } else {
        engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(
            0, digitCount, engine::Size(w, h), engine::String::create("Helvetica"), scale * cellSide * 0.96f, false,
            nullptr);
        if (strip) {
            digitTextures[key] = strip;
            digitInk[key] = digitInkCentres(*strip, digitCount, stride, engine::Size(w, h));
        }
        texture = strip;
    }
    engine::SpriteBatchNode* batch =
        texture ? engine::SpriteBatchNode::createWithTexture(texture, static_cast<int>(hintSprites.size())) : nullptr;
    if (!batch) {
        // The digits already shown stay; the next zoom tries again.
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(), "QVDapploGuiBoard: no digits for scale %s",
                  key.c_str());
        return;
    }

    engine::Node* old = getChildByTag(digitLayerTag);
    addChild(batch, old ? old->getZOrder() : -2, digitLayerTag);

    QVDapploModelBoard* model = getDapploModel();
    const std::vector<std::optional<engine::Point>>& ink = digitInk[key];
    int cells = static_cast<int>(hintSprites.size());
    forEachCellDraining(cells, [&](int cell) {
        auto index = static_cast<std::size_t>(cell);
        int clue = model ? model->getCellHint(cell) : -1;
        engine::RefPtr<engine::Sprite> previous = hintSprites[index];
        if (clue < 0) {
            hintSprites[index] = nullptr;
            return;
        }
        engine::Sprite* digit =
            engine::Sprite::createWithTexture(texture, engine::Rect(stride * static_cast<float>(clue), 0, w, h));
        digit->setAnchorPoint(engine::Point());
        digit->setPosition(cellOrigin(cell) + digitOffset(ink, clue, scale, h));
        digit->setScale(1 / scale);
        batch->addChild(digit);
        hintSprites[index] = digit;
        if (previous) {
            // The new digit looks like the one it replaces: its colour and
            // whether it shows (hidden on a solved board, which zooms out
            // after it was hidden).
            digit->setColor(previous->getColor());
            digit->setVisible(previous->isVisible());
        } else {
            updateHintCell(cell);
        }
    });

    if (old)
        removeChild(old);
    hintScale = scale;
}

void QVDapploGuiBoard::updateHints()
{
    QVDapploModelBoard* model = getDapploModel();
    if (!model)
        return;
    int cells = static_cast<int>(hintSprites.size());
    forEachCellDraining(cells, [&](int cell) {
        if (!isClue(cell))
            return;
        if (!isShowErrors)
            updateHintCell(cell, defaultHintColor(cell));
        else if (model->isHintFull(cell) && !model->isHintCorrect(cell))
            showErrorsAroundHint(cell);
    });
}

void QVDapploGuiBoard::updateDirtyHints()
{
    // A snapshot: a refresh may change cells, whose notifications touch the set.
    std::vector<int> clues(dirtyHints.begin(), dirtyHints.end());
    for (int clue : clues) {
        updateHintCell(clue);
        dirtyHints.erase(clue);
    }
    if (isShowErrors)
        updateErrorsInDirtyArea();
}

void QVDapploGuiBoard::onCellChanged(engine::Ref* object)
{
    auto* update = dynamic_cast<QVGenModelUpdateNotification*>(object);
    QVDapploModelBoard* model = getDapploModel();
    if (!update || !model)
        return;
    int cell = update->getCellIndex();
    if (cell < 0 || cell >= model->getCellsCount())
        return;

    // A move worked out before this change may no longer follow from the
    // board: a shown one goes, and one asked for but not shown yet is
    // forgotten, so that a later "showAssistant" never shows an old move.
    if (isMoveHintShown())
        hideMoveHint();
    else
        model->setCurrentMoveHintData(nullptr);
    model->setSelectedCell(model->getCellPosition(cell));
    updateCell(cell);

    if (shownErrorsCount > 0) {
        showErrors(isShowErrors, false);
        shownErrorsCount = 0;
    }

    if (isModelSolved()) {
        showErrors(false, false);
        onDataUpdated(nullptr);
        return;
    }

    for (engine::Ref* entry : *model->getCellsAroundCell(cell, true, true, true)) {
        auto* around = dynamic_cast<engine::Integer*>(entry);
        int index = around ? around->getValue() : -1;
        if (index < 0 || index >= model->getCellsCount())
            continue;
        QVGenModelPosition* position = model->getCellPosition(index);
        dirtyMinRow = std::min(dirtyMinRow, position->getRow());
        dirtyMinCol = std::min(dirtyMinCol, position->getCol());
        dirtyMaxRow = std::max(dirtyMaxRow, position->getRow());
        dirtyMaxCol = std::max(dirtyMaxCol, position->getCol());
        if (!isClue(index))
            continue;
        if (!model->isHintFull(index) || !isShowErrors || model->isHintCorrect(index))
            dirtyHints.erase(index);
        else
            dirtyHints.insert(index);
        updateHintCell(index, defaultHintColor(index));
    }

    if (isTapCycleOpen)
        return;
    // During play the refresh comes at the end of the gesture.
    if (model->getIsInUndoUpdate() || model->getIsInRedoUpdate())
        updateDirtyHints();
}

void QVDapploGuiBoard::onDataUpdated(engine::Ref*)
{
    updateAll();
    // A solved or cleared board has no wrong cell, and no cell change comes
    // to end a check display: left counting, it would swallow the next tap.
    if (shownErrorsCount > 0) {
        showErrors(isShowErrors, false);
        shownErrorsCount = 0;
    }
    if (isMoveHintShown())
        hideMoveHint();
    if (isModelSolved()) {
        if (cursor)
            cursor->setVisible(false);
        if (getNumberOfRunningActions() == 0) {
            engine::Array* actions = engine::Array::create();
            zoom(getMinZoom(), engine::Point(), actions);
            playDirector();
            runAction(engine::Sequence::create({engine::Spawn::createWithArray(actions),
                                                engine::CallFunc::create(this, &QVDapploGuiBoard::onSolvedAnimationEnded)}));
        }
    } else {
        // The zoom-out of a board solved a moment ago may still run (a
        // restart right after the solving move): it heads for the solved
        // board's zoom, below the limits of an unsolved one, so it ends here.
        if (getNumberOfRunningActions() > 0) {
            stopAllActions();
            pauseDirector();
        }
        float initial = getInitialZoom();
        if (getScale() != initial)
            zoom(initial, engine::Point());
        updatePreferences();
    }
    refreshCursorLocation(engine::Point());
    resetTapCycle();
    onPuzzleChanged();
}

void QVDapploGuiBoard::onGroupUpdateEnd(engine::Ref*) {}

void QVDapploGuiBoard::onSelectedCellChanged(engine::Ref*)
{
    if (isPrecisionCursor && !isGestureActive) {
        if (QVGenModelBoard* model = getModelBoard())
            startCellValue = cellValue(model->getSelectedCellIndex());
        updateDirtyHints();
    }
    resetTapCycle();
}

engine::Sprite* QVDapploGuiBoard::getCellSquare(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(cellSquares.size()) || !squareBatch || !squareStamp)
        return nullptr;
    engine::RefPtr<engine::Sprite>& slot = cellSquares[static_cast<std::size_t>(cell)];
    if (!slot) {
        // Takes over from the stamp with the colour the stamp gave the cell.
        engine::Sprite* square = engine::Sprite::createWithTexture(squareBatch->getTexture(), engine::Rect(2, 2, 1, 1));
        square->setAnchorPoint(engine::Point());
        square->setScale(cellSide);
        square->setPosition(cellOrigin(cell));
        square->setColor(squareStamp->getCellColor(cell));
        squareBatch->addChild(square);
        squareStamp->hideCell(cell);
        slot = square;
    }
    return slot.get();
}

engine::Sprite* QVDapploGuiBoard::getHintSprite(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(hintSprites.size()) ? hintSprites[static_cast<std::size_t>(cell)].get()
                                                                     : nullptr;
}

QVDapploZeroXNode* QVDapploGuiBoard::getMarkNode(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(markNodes.size()) || !markContainer || !markStamp)
        return nullptr;
    engine::RefPtr<QVDapploZeroXNode>& slot = markNodes[static_cast<std::size_t>(cell)];
    if (!slot) {
        // Takes over from the stamp: shown in the stamp's colour where the
        // stamp showed the mark, hidden elsewhere.
        QVDapploZeroXNode* mark = QVDapploZeroXNode::create(engine::Rect(0, 0, cellSide, cellSide), markColor);
        if (!mark)
            return nullptr;
        mark->setAnchorPoint(engine::Point());
        mark->setPosition(cellOrigin(cell));
        mark->setColor(markStamp->getCellColor(cell));
        mark->setVisible(markStamp->isCellShown(cell));
        markContainer->addChild(mark);
        markStamp->hideCell(cell);
        slot = mark;
    }
    return slot.get();
}

QVDapploSquareCursor* QVDapploGuiBoard::getDragFrame(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(dragFrames.size()) || !dragFrameContainer)
        return nullptr;
    engine::RefPtr<QVDapploSquareCursor>& slot = dragFrames[static_cast<std::size_t>(cell)];
    if (!slot) {
        // Placed before it has a parent: a cursor's position setter holds it
        // inside the window only once it has one, and a frame belongs to its
        // cell wherever the board is scrolled.
        QVDapploSquareCursor* frame = QVDapploSquareCursor::create(engine::Rect(0, 0, cellSide, cellSide), touchColor);
        if (!frame)
            return nullptr;
        frame->setAnchorPoint(engine::Point());
        frame->setPosition(cellOrigin(cell));
        frame->setVisible(false);
        dragFrameContainer->addChild(frame);
        slot = frame;
    }
    return slot.get();
}

engine::Node* QVDapploGuiBoard::getErrorLayer() const { return errorLayer.get(); }

int QVDapploGuiBoard::cellValue(int cell) const
{
    QVGenModelBoard* model = getModelBoard();
    if (!model || cell < 0 || cell >= model->getCellsCount())
        return -1;
    return model->getCellCurrent(cell);
}

bool QVDapploGuiBoard::isClue(int cell) const
{
    QVDapploModelBoard* model = getDapploModel();
    return model && model->getCellHint(cell) >= 0;
}

engine::Color3B QVDapploGuiBoard::paletteColor(int value) const
{
    if (value >= 0 && value < static_cast<int>(paletteColors.size()))
        return paletteColors[static_cast<std::size_t>(value)];
    // A palette without an entry for the value: painted black on white, so
    // the board still shows what was decided.
    return value > 0 ? engine::Color3B{0, 0, 0} : engine::Color3B{255, 255, 255};
}

engine::Point QVDapploGuiBoard::cellOrigin(int cell) const
{
    QVGenModelBoard* model = getModelBoard();
    if (!model || cell < 0 || cell >= model->getCellsCount())
        return engine::Point();
    // Every cell of a board read from a file has a place.
    std::optional<std::pair<int, int>> place = model->getCellPlace(cell);
    if (!place)
        return engine::Point();
    auto [row, col] = *place;
    return engine::Point(static_cast<float>(cellSide * col), static_cast<float>(cellSide * (rowsCount() - row - 1)));
}
