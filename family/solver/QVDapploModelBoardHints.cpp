// The assistant's part of the Dapplo board: the next move and its category.

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "generic/model/QVGenModelPosition.h"

#include <algorithm>
#include <vector>

NextMoveData* QVDapploModelBoard::getCurrentMoveHintData() const
{
    return static_cast<NextMoveData*>(currentMoveHintData_.get());
}

// The getter casts without a check, so the field must hold a NextMoveData or null. Taking that
// type here keeps the cast valid.
void QVDapploModelBoard::setCurrentMoveHintData(NextMoveData* data)
{
    if (currentMoveHintData_.get() == data)
        return;
    currentMoveHintData_ = data;
}

// Runs the search anew on each call and stores its result before reading the category. A null
// result replaces the earlier hint too, so after -1 the getter gives null.
int QVDapploModelBoard::getNextMoveHintCategory()
{
    NextMoveData* move = findoutNextMoves();
    setCurrentMoveHintData(move);
    NextMoveData* stored = getCurrentMoveHintData();
    return stored ? stored->category : -1;
}

namespace {

// Compares position by position, so the same cells in another order count as different, and so
// does a null entry on either side. The equal counts checked first keep each index valid for both
// arrays.
bool sameCells(const engine::Array* a, const engine::Array* b)
{
    if (a->count() != b->count())
        return false;
    for (int i = 0; i < a->count(); ++i) {
        auto* x = a->at<engine::Integer>(i);
        auto* y = b->at<engine::Integer>(i);
        if (!x || !y || x->getValue() != y->getValue())
            return false;
    }
    return true;
}

} // namespace

// Rebuilds the ids of the earlier occurrences, 1 to occurrence - 1, from this move's distance,
// category and rank. The move's cell lists must be filled before the call, since a duplicate is
// one with equal paints and equal crosses.
bool QVDapploModelBoard::isMoveExists(NextMoveData* move, int occurrence, engine::IntDictionary* movesById)
{
    if (!move || !movesById)
        return false;
    for (int i = 1; i < occurrence; ++i) {
        auto* previous = movesById->objectForKeyAs<NextMoveData>(moveFullId(move->distance, move->category, move->rank, i));
        if (!previous)
            return false;
        if (previous->rank != move->rank ||
            previous->getPaintsIndexes()->count() != move->getPaintsIndexes()->count())
            continue;
        if (previous->getCrossesIndexes()->count() == move->getCrossesIndexes()->count() &&
            sameCells(previous->getPaintsIndexes(), move->getPaintsIndexes()) &&
            sameCells(previous->getCrossesIndexes(), move->getCrossesIndexes()))
            return true;
    }
    return false;
}

// Turns the solver's steps into moves, drops repeats, and returns the move with the smallest full
// id. The result is null when the solver gives no steps or no move is accepted.
NextMoveData* QVDapploModelBoard::findoutNextMoves()
{
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(this);
    solver->collectEquations();
    engine::Array* steps = solver->possibleSteps(false);
    if (!steps)
        return nullptr;
    auto* first = steps->at<SolveStepData>(0);
    // When the first step has category 5 or more, the equations are collected again and the second
    // search's steps replace the first ones. If that search gives null, the earlier steps are not
    // used as a fallback.
    if (first && first->category >= 5) {
        solver->collectEquations();
        steps = solver->possibleSteps(true);
        if (!steps)
            return nullptr;
    }

    // Without a selected cell, distances are measured from row 0, column 0.
    int userRow = 0;
    int userCol = 0;
    if (QVGenModelPosition* user = getUserSelectedCell()) {
        userRow = user->getRow();
        userCol = user->getCol();
    }
    int width = getColsCount();

    // category -> (distance -> occurrences so far)
    engine::IntDictionary* occurrences = engine::IntDictionary::create();
    engine::IntDictionary* movesById = engine::IntDictionary::create();
    std::vector<int> acceptedIds;

    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        NextMoveData* move = NextMoveData::create();
        move->setStepData(step);
        int anchor = move->anchorCell();
        engine::Array* cells = step->getCellPositions();
        engine::Array* values = step->getCellValues();
        for (int i = 0; i < cells->count(); ++i) {
            auto* cell = cells->at<engine::Integer>(i);
            auto* value = values->at<engine::Integer>(i);
            if (!cell)
                continue;
            // Only an explicit 0 makes a cross; a cell with no value entry goes to the paints.
            if (!value || value->getValue() != 0)
                move->getPaintsIndexes()->addObject(cell);
            else
                move->getCrossesIndexes()->addObject(cell);
            move->getCellsIndexesInvolved()->addObject(cell);
        }
        move->rank = step->rank;
        move->category = step->category;
        DapploEquation* solved = step->getSolvedEquation();
        move->clueIndex = solved ? solved->clueIndex : -1;
        // With width 10, anchor 23 gives row 2, column 3. A negative anchor or zero width gives 0,
        // 0 and avoids dividing by zero.
        int anchorRow = width > 0 && anchor >= 0 ? anchor / width : 0;
        int anchorCol = width > 0 && anchor >= 0 ? anchor % width : 0;
        move->distance = cellsDistance(userRow, userCol, anchorRow, anchorCol);

        auto* perDistance = occurrences->objectForKeyAs<engine::IntDictionary>(move->category);
        auto* counter = perDistance ? perDistance->objectForKeyAs<engine::Integer>(move->distance) : nullptr;
        // This number is provisional, as the counter is written only once the move is accepted.
        // After two accepted moves of this category and distance the next gets 3; if it is dropped
        // as a repeat, the one after it gets 3 again.
        int occurrence = (counter ? counter->getValue() : 0) + 1;
        move->fullId = moveFullId(move->distance, move->category, move->rank, occurrence);
        if (occurrence >= 2 && isMoveExists(move, occurrence, movesById))
            continue;
        if (!perDistance) {
            perDistance = engine::IntDictionary::create();
            occurrences->setObject(perDistance, move->category);
        }
        // Counter and move are stored together because later duplicate checks look moves up by
        // these occurrence numbers.
        perDistance->setObject(engine::Integer::create(occurrence), move->distance);
        movesById->setObject(move, move->fullId);
        acceptedIds.push_back(move->fullId);
    }
    if (acceptedIds.empty())
        return nullptr;
    // Only the smallest id is used, so the choice depends on how moveFullId orders its parts, not
    // on the order of the steps.
    std::sort(acceptedIds.begin(), acceptedIds.end());
    return movesById->objectForKeyAs<NextMoveData>(acceptedIds.front());
}
