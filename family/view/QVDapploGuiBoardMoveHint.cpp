// The assistant's next move on the board: the blocks of the clues that prove
// it are outlined and tinted, the cells it decides coloured, and the board
// scrolls the hint into the middle of the window. A tap inside the outline
// carries the move out; a tap elsewhere, any cell change and most actions
// take it away again.
//
// A hint counts as shown exactly while the outline node has an outline; the
// move itself stays the model's (getCurrentMoveHintData), which hideMoveHint
// forgets.

#include "family/view/QVDapploGuiBoard.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Integer.h"
#include "engine/scene/Director.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEquation.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "family/view/QVDapploGroupNode.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/view/QVGenGuiCursor.h"

#include <algorithm>

namespace {

constexpr engine::Color3B proofColor{0, 151, 217};
constexpr engine::Color3B decidedByMoveColor{127, 208, 243};

bool containsCell(const engine::Array* cells, int cell)
{
    if (!cells)
        return false;
    for (const auto& object : *cells)
        if (auto* value = dynamic_cast<engine::Integer*>(object.get()); value && value->getValue() == cell)
            return true;
    return false;
}

} // namespace

void QVDapploGuiBoard::showMoveHint(NextMoveData* move, bool)
{
    QVDapploModelBoard* model = getDapploModel();
    if (!move || !model)
        return;
    engine::RefPtr<NextMoveData> keep(move);

    // A hint already up goes first: its cells get their own colours back,
    // and the cursor tip saved for it is restored before it is saved again
    // (saving over it would lose a pending tip for good). The model's move
    // is the one to show now, so it stays.
    if (isMoveHintShown()) {
        engine::RefPtr<engine::Ref> current(model->getCurrentMoveHintData());
        hideMoveHint();
        model->setCurrentMoveHintData(static_cast<NextMoveData*>(current.get()));
    }

    // The clues of the proof, and the blocks of those that still have an
    // undecided cell.
    SolveStepData* step = move->getStepData();
    DapploEquation* solved = step ? step->getSolvedEquation() : nullptr;
    engine::Array* clues = solved ? solved->collectUniqueContributors(nullptr) : engine::Array::create();
    QVGenModelIntSet* highlight = QVGenModelIntSet::create();
    for (const auto& object : *clues) {
        auto* clue = dynamic_cast<engine::Integer*>(object.get());
        engine::Array* block = clue ? solved->originalCellsForClue(clue->getValue()) : nullptr;
        if (!block)
            continue;
        bool open = false;
        for (const auto& cellObject : *block)
            if (auto* cell = dynamic_cast<engine::Integer*>(cellObject.get()))
                open = open || model->getCellCurrent(cell->getValue()) == model->emptyValue();
        if (!open)
            continue;
        for (const auto& cellObject : *block)
            if (auto* cell = dynamic_cast<engine::Integer*>(cellObject.get());
                cell && cell->getValue() >= 0 && cell->getValue() < model->getCellsCount())
                highlight->addValue(cell->getValue());
    }

    moveHintCells.clear();
    if (highlight->count() == 0)
        return;

    engine::Array* paints = move->getPaintsIndexes();
    engine::Array* crosses = move->getCrossesIndexes();
    engine::Array* cellObjects = engine::Array::create();
    for (int cell : *highlight) {
        moveHintCells.push_back(cell);
        cellObjects->addObject(engine::Integer::create(cell));

        bool paintsCell = containsCell(paints, cell);
        bool crossesCell = containsCell(crosses, cell);
        int value = model->getCellCurrent(cell);
        engine::Color3B square = decidedByMoveColor;
        if (!paintsCell) {
            if (value == model->emptyValue())
                square = undecidedSquareColor;
            else if (value == 0)
                square = markedSquareColor;
            else
                square = paletteColor(value);
        }
        bool clue = model->getCellHint(cell) >= 0;
        engine::Color3B digit = clue && containsCell(clues, cell) ? proofColor : defaultHintColor(cell);
        drawCell(cell, crossesCell ? nullptr : &square, crossesCell ? &decidedByMoveColor : nullptr,
                 clue ? &digit : nullptr);
    }

    if (hintOutline) {
        hintOutline->setColor(proofColor);
        hintOutline->setGroup(QVGenModelIntSet::createFromArray(cellObjects));
        hintOutline->buildOutlineWithBoard(this);
        hintOutline->setVisible(true);
    }

    if (cursor)
        cursor->setVisible(false);
    scrollToMoveHint();
    savedCursorTip = isCursorTipPending;
    isCursorTipPending = false;
}

void QVDapploGuiBoard::hideMoveHint()
{
    // The tip is only restored from a copy taken for a shown hint; the copy
    // is stale otherwise. It is the cursor's tip: when the precision cursor
    // was switched off meanwhile, a tip pending under the finger would
    // refuse the next touch near the hidden cursor.
    if (isMoveHintShown())
        isCursorTipPending = savedCursorTip && isPrecisionCursor;
    if (QVDapploModelBoard* model = getDapploModel())
        model->setCurrentMoveHintData(nullptr);

    if (hintOutline) {
        hintOutline->clearOutline();
        hintOutline->setVisible(false);
    }

    std::vector<int> cells;
    cells.swap(moveHintCells);
    for (int cell : cells) {
        updateCell(cell);
        updateHintCell(cell);
    }

    if (isPrecisionCursor) {
        if (cursor)
            cursor->setVisible(true);
        updateCursor();
    }
}

void QVDapploGuiBoard::scrollToMoveHint()
{
    QVDapploModelBoard* model = getDapploModel();
    if (!model || moveHintCells.empty())
        return;

    int minRow = 10000, minCol = 10000, maxRow = 0, maxCol = 0;
    for (int cell : moveHintCells) {
        QVGenModelPosition* place = model->getCellPosition(cell);
        minRow = std::min(minRow, place->getRow());
        minCol = std::min(minCol, place->getCol());
        maxRow = std::max(maxRow, place->getRow());
        maxCol = std::max(maxCol, place->getCol());
    }
    QVGenModelPosition* centre =
        QVGenModelPosition::create(minRow + (maxRow - minRow) / 2, minCol + (maxCol - minCol) / 2);

    engine::Point anchor = getCellAnchorByPosition(centre);
    engine::Point inWorld = convertToWorldSpace(engine::Point(anchor.x + cellSide / 2, anchor.y + cellSide / 2));
    engine::Point inParent = getParent() ? getParent()->convertToNodeSpace(inWorld) : inWorld;
    engine::Point origin = getBoardFrame().origin;
    engine::Size window = getWinSize();
    engine::Point target(origin.x - inParent.x + window.width / 2, origin.y - inParent.y + window.height / 2);

    // An animation already running owns the board's position; a second one
    // would fight it, so the board jumps.
    if (getNumberOfRunningActions() > 0) {
        pan(target, nullptr);
        return;
    }
    playDirector();
    engine::Array* actions = engine::Array::create();
    pan(target, actions);
    runAction(engine::Sequence::create(
        {engine::Spawn::createWithArray(actions),
         engine::CallFunc::create(this, &QVDapploGuiBoard::onSolvedAnimationEnded)}));
}

void QVDapploGuiBoard::commitMoveHint(NextMoveData* move)
{
    QVDapploModelBoard* model = getDapploModel();
    if (!move || !model)
        return;
    // The first change hides the hint, which drops the model's reference.
    engine::RefPtr<NextMoveData> keep(move);

    // The changes as one undo step, paints before crosses, and the anchor
    // as the cell the next hint is measured from.
    commitNextMove(*model, *move);

    if (!isPrecisionCursor) {
        engine::Rect frame(0, 0, cellSide, cellSide);
        for (engine::Array* cells : {move->getCrossesIndexes(), move->getPaintsIndexes()})
            for (const auto& object : *cells)
                if (auto* cell = dynamic_cast<engine::Integer*>(object.get()))
                    addDragDisplayForCell(cell->getValue(), true, true, frame);
        animateDragIndexes();
    }

    // A hint given on a board with wrong cells shows them after the move.
    int errors = model->getErrorsInPuzzle();
    if (errors > 0) {
        shownErrorsCount = errors;
        showErrors(true, true);
    }
}

bool QVDapploGuiBoard::handleMoveHintRelatedTap(engine::Point point)
{
    if (shownErrorsCount >= 1) {
        showErrors(isShowErrors, false);
        shownErrorsCount = 0;
        return true;
    }
    if (!isMoveHintShown())
        return false;

    // With the precision cursor the tap's point is the cursor's; what counts
    // here is where the finger went down.
    engine::Point decisive =
        isFingerTap ? point : convertToNodeSpace(engine::Director::shared().convertToGL(firstTouchStart));
    int cell = getCellIndexAt(decisive);
    if (std::find(moveHintCells.begin(), moveHintCells.end(), cell) != moveHintCells.end()) {
        QVDapploModelBoard* model = getDapploModel();
        commitMoveHint(model ? model->getCurrentMoveHintData() : nullptr);
        // A move that changed no cell (or none held by the model) left the
        // hint up; the tap on it still ends it.
        if (isMoveHintShown())
            hideMoveHint();
    } else {
        hideMoveHint();
    }
    return true;
}

void QVDapploGuiBoard::onSolvedAnimationEnded()
{
    stopAllActions();
    pauseDirector();
}

void QVDapploGuiBoard::onActionShowAssistant(engine::Ref*)
{
    QVDapploModelBoard* model = getDapploModel();
    showMoveHint(model ? model->getCurrentMoveHintData() : nullptr, true);
}

void QVDapploGuiBoard::onActionShowSolution(engine::Ref*)
{
    if (QVGenModelBoard* model = getModelBoard())
        model->solve();
}

void QVDapploGuiBoard::onActionsShowed(engine::Ref*)
{
    if (isMoveHintShown())
        hideMoveHint();
    if (shownErrorsCount >= 1) {
        showErrors(isShowErrors, false);
        shownErrorsCount = 0;
    }
}

bool QVDapploGuiBoard::isMoveHintShown() const { return hintOutline && hintOutline->getHasOutline(); }
