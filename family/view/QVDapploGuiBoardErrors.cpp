// The error layer: red X marks on decided cells that differ from the
// solution, in two displays.
//
// The automatic display (setting "Settings-ShowErrors") marks only the wrong
// cells around clues that are full and not correct, and follows the player's
// changes through the dirty area. The check display (host action
// "checkPuzzle", or a committed move hint on a board with wrong cells) marks
// every wrong cell; shownErrorsCount is non-zero exactly while it is up, and
// the first cell change, the next tap, "actionsShowed" or "smartCursor" end
// it.

#include "family/view/QVDapploGuiBoard.h"

#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenPuzzle.h"

#include <algorithm>
#include <vector>

namespace {

// Decided (painted or marked) and not what the solution has there.
bool isWrongCell(const QVDapploModelBoard& model, int cell)
{
    int value = model.getCellCurrent(cell);
    return (value == 0 || value == 1) && value != model.getCellSolution(cell);
}

// The cells of the 3 by 3 block around a board place, row by row; the block
// is cut at the board's edges.
template <class Visit>
void forEachBlockCell(const QVDapploModelBoard& model, int row, int col, Visit&& visit)
{
    int lastRow = model.getRowsCount() - 1;
    int lastCol = model.getColsCount() - 1;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, lastRow); ++r)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, lastCol); ++c) {
            int cell = model.getCellIndex(r, c);
            if (cell >= 0)
                visit(cell);
        }
}

template <class Visit>
void forEachBlockCell(const QVDapploModelBoard& model, int cell, Visit&& visit)
{
    QVGenModelPosition* place = model.getCellPosition(cell);
    if (cell < 0 || cell >= model.getCellsCount() || !place)
        return;
    forEachBlockCell(model, place->getRow(), place->getCol(), visit);
}

} // namespace

void QVDapploGuiBoard::showErrors(bool show, bool allCells)
{
    if (!errorLayer)
        return;
    errorLayer->removeAllChildren();
    QVDapploModelBoard* model = getDapploModel();
    if (!show || !model)
        return;
    for (int cell = 0; cell < model->getCellsCount(); ++cell) {
        if (allCells) {
            if (isWrongCell(*model, cell))
                addErrorToLayerForCell(cell);
        } else if (model->getCellHint(cell) >= 0 && shouldShowErrorForHint(cell, false)) {
            showErrorsAroundHint(cell);
        }
    }
}

void QVDapploGuiBoard::showErrorsAroundHint(int clue)
{
    QVDapploModelBoard* model = getDapploModel();
    if (!model)
        return;
    forEachBlockCell(*model, clue, [&](int cell) {
        if (isWrongCell(*model, cell))
            addErrorToLayerForCell(cell);
    });
}

bool QVDapploGuiBoard::shouldShowErrorForHint(int clue, bool strict) const
{
    QVDapploModelBoard* model = getDapploModel();
    // A cell without a clue has no block to judge (the model answers "not
    // correct" for it, which the strict form would take for an error).
    if (!model || model->getCellHint(clue) < 0)
        return false;
    if (model->isHintCorrect(clue))
        return false;
    return strict || model->isHintFull(clue);
}

bool QVDapploGuiBoard::isCellBelongsToFullHint(int cell) const
{
    QVDapploModelBoard* model = getDapploModel();
    if (!model)
        return false;
    // The clues whose blocks hold the cell are the clues of the cell's own
    // block.
    bool found = false;
    forEachBlockCell(*model, cell, [&](int around) {
        if (!found && model->isHintFull(around))
            found = true;
    });
    return found;
}

void QVDapploGuiBoard::updateErrorsInDirtyArea()
{
    // Cells still in their touch animation are drawn by it; the area waits
    // for a later refresh.
    if ((animatedCells && animatedCells->count() > 0) || markNodes.empty() || dirtyMaxRow < 0)
        return;
    // A shown move hint owns the board's colours, so the marks are left
    // alone. The area is kept as well: dropping it would lose the marks of
    // the changes made just before the hint came up (the pan that brings the
    // hint into view refreshes the digits and lands here), and nothing would
    // bring them back until another change nearby.
    if (isMoveHintShown())
        return;
    // The check display marks every wrong cell until it ends; the refresh
    // would take away the marks of wrong cells outside full clues (a cursor
    // move in the dirty area is enough), so that some wrong cells would look
    // right. Its end rebuilds the automatic display of the whole board.
    if (shownErrorsCount > 0)
        return;

    QVDapploModelBoard* model = getDapploModel();
    if (model) {
        int lastRow = model->getRowsCount() - 1;
        int lastCol = model->getColsCount() - 1;
        std::vector<int> noted;
        for (int r = std::max(dirtyMinRow - 1, 0); r <= std::min(dirtyMaxRow + 1, lastRow); ++r) {
            for (int c = std::max(dirtyMinCol - 1, 0); c <= std::min(dirtyMaxCol + 1, lastCol); ++c) {
                int cell = model->getCellIndex(r, c);
                if (cell < 0)
                    continue;
                if (existsErrorInLayerForCell(cell) &&
                    (!isWrongCell(*model, cell) || !isCellBelongsToFullHint(cell)))
                    removeErrorFromLayerForCell(cell);
                if (model->getCellHint(cell) >= 0 && shouldShowErrorForHint(cell, false))
                    noted.push_back(cell);
            }
        }
        for (int clue : noted)
            showErrorsAroundHint(clue);
    }

    dirtyMinRow = 10000;
    dirtyMinCol = 10000;
    dirtyMaxRow = -1;
    dirtyMaxCol = -1;
}

void QVDapploGuiBoard::addErrorToLayerForCell(int cell)
{
    QVDapploModelBoard* model = getDapploModel();
    if (!errorLayer || !model || cell < 0 || cell >= model->getCellsCount())
        return;
    removeErrorFromLayerForCell(cell);
    QVGenModelPosition* place = model->getCellPosition(cell);
    QVDapploZeroXNode* mark =
        QVDapploZeroXNode::create(engine::Rect(0, 0, cellSide, cellSide), errorColor);
    if (!mark || !place)
        return;
    mark->calcPointsForWidth(5, 3);
    mark->setAnchorPoint(engine::Point(0, 0));
    mark->setPosition(static_cast<float>(cellSide * place->getCol()),
                      static_cast<float>(cellSide * (model->getRowsCount() - place->getRow() - 1)));
    errorLayer->addChild(mark, 0, cell);
}

void QVDapploGuiBoard::removeErrorFromLayerForCell(int cell)
{
    // Negative tags are not cells (-1 is the engine's "no tag").
    if (!errorLayer || cell < 0)
        return;
    if (engine::Node* mark = errorLayer->getChildByTag(cell))
        errorLayer->removeChild(mark);
}

bool QVDapploGuiBoard::existsErrorInLayerForCell(int cell) const
{
    return errorLayer && cell >= 0 && errorLayer->getChildByTag(cell) != nullptr;
}

void QVDapploGuiBoard::checkPuzzle()
{
    QVGenModelBoard* model = getModelBoard();
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    shownErrorsCount = 0;
    // Stopping the clock and starting it again brings its total up to date.
    if (puzzle)
        puzzle->setPlayTimePaused(true);
    shownErrorsCount = model ? model->getErrorsInPuzzle() : 0;
    showErrors(true, true);
    if (puzzle)
        puzzle->setPlayTimePaused(!model || model->getIsSolved());
}

void QVDapploGuiBoard::onActionCheckPuzzle(engine::Ref*) { checkPuzzle(); }

void QVDapploGuiBoard::onActionFixPuzzle(engine::Ref*)
{
    // Like undo, redo and restart, the fix ends a tap cycle. Left open (the
    // fix changing only the selected cell, so that no selection change ends
    // it), the next tap would reopen the fix's group and undo the fix inside
    // it for good.
    resetTapCycle();
    QVDapploModelBoard* model = getDapploModel();
    if (model) {
        // One undo step; with nothing to fix the model drops the empty group.
        model->startHistoryGroup();
        for (int cell = 0; cell < model->getCellsCount(); ++cell)
            if (isWrongCell(*model, cell))
                model->setCellCurrent(cell, model->getCellSolution(cell), true, nullptr);
        model->endHistoryGroup();
    }
    showErrors(false, false);
    shownErrorsCount = 0;
}
