/*
 * Holds one offered move as three cell lists and the step behind it, and works out from that step
 * which cell the move is anchored at. The lists exist from construction, while the step stays null
 * until setStepData.
 */
#include "family/solver/NextMoveData.h"

#include "engine/base/Integer.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/SolveStepData.h"

NextMoveData::NextMoveData()
    : crossesIndexes_(engine::Array::create()),
      paintsIndexes_(engine::Array::create()),
      cellsIndexesInvolved_(engine::Array::create())
{
}

NextMoveData::~NextMoveData() = default;

NextMoveData* NextMoveData::create() { return engine::autoreleased(new NextMoveData()); }

engine::Array* NextMoveData::getCrossesIndexes() const { return crossesIndexes_.get(); }
void NextMoveData::setCrossesIndexes(engine::Array* cells) { crossesIndexes_ = cells; }
engine::Array* NextMoveData::getPaintsIndexes() const { return paintsIndexes_.get(); }
void NextMoveData::setPaintsIndexes(engine::Array* cells) { paintsIndexes_ = cells; }
engine::Array* NextMoveData::getCellsIndexesInvolved() const { return cellsIndexesInvolved_.get(); }
void NextMoveData::setCellsIndexesInvolved(engine::Array* cells) { cellsIndexesInvolved_ = cells; }
SolveStepData* NextMoveData::getStepData() const { return stepData_.get(); }
void NextMoveData::setStepData(SolveStepData* step) { stepData_ = step; }

// Goes from the most specific source to the least, and reads the step afresh on each call, so a
// later setStepData changes the answer.
int NextMoveData::anchorCell() const
{
    if (!stepData_)
        return -1;
    const DapploEquation* solved = stepData_->getSolvedEquation();
    if (solved && solved->clueIndex >= 0)
        return solved->clueIndex;
    // Reached when the solved equation has no clue of its own: clueIndex -1 with originClueIndex
    // 12 gives 12.
    if (solved && solved->originClueIndex >= 0)
        return solved->originClueIndex;
    // Without a usable clue the step's first cell serves; a null position list ends in -1.
    auto* first = stepData_->getCellPositions() ? stepData_->getCellPositions()->at<engine::Integer>(0) : nullptr;
    return first ? first->getValue() : -1;
}
