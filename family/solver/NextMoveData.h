#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

class SolveStepData;

// A move the assistant offers: the cells it paints and the cells it marks
// (one of the two lists is empty, a step's values being all equal), how hard
// it is, and how far its anchor lies from the cell the player touched last.
class NextMoveData : public engine::Ref {
public:
    // Autoreleased, with empty lists, no step, and -1 in the numbers.
    static NextMoveData* create();
    ~NextMoveData() override;

    // Integer objects, in step order.
    virtual engine::Array* getCrossesIndexes() const;
    virtual void setCrossesIndexes(engine::Array* cells);
    virtual engine::Array* getPaintsIndexes() const;
    virtual void setPaintsIndexes(engine::Array* cells);
    virtual engine::Array* getCellsIndexesInvolved() const;
    virtual void setCellsIndexesInvolved(engine::Array* cells);
    // The step the move was made from; its solved equation names the clues.
    virtual SolveStepData* getStepData() const;
    virtual void setStepData(SolveStepData* step);

    // The cell the move is anchored at: the clue of the solved equation,
    // else the clue it was first built from, else the step's first cell;
    // -1 without a step.
    int anchorCell() const;

    int clueIndex = -1;
    int rank = -1;
    int category = -1;
    int distance = -1;
    int fullId = -1;

private:
    NextMoveData();
    engine::RefPtr<engine::Array> crossesIndexes_;
    engine::RefPtr<engine::Array> paintsIndexes_;
    engine::RefPtr<engine::Array> cellsIndexesInvolved_;
    engine::RefPtr<SolveStepData> stepData_;
};
