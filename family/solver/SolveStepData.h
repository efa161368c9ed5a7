#pragma once

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

class DapploEquation;

// One move the logic forces now: cells that are all painted (value 1) or all
// marked (value 0), the equation that proves it, and how hard it is to see.
class SolveStepData : public engine::Ref {
public:
    // Autoreleased, with two empty arrays and no equation.
    static SolveStepData* create();
    ~SolveStepData() override;

    // Integer objects: the cells in the order of the equation's variables.
    virtual engine::Array* getCellPositions() const;
    virtual void setCellPositions(engine::Array* cells);
    // Integer objects, one per cell, all equal.
    virtual engine::Array* getCellValues() const;
    virtual void setCellValues(engine::Array* values);
    // A copy of the equation that proves the step; null allowed.
    virtual DapploEquation* getSolvedEquation() const;
    virtual void setSolvedEquation(DapploEquation* equation);

    // rank / 100.
    void caclulateCategoryFromRank();

    // Number of cells + 100 * number of clues involved.
    int rank = 0;
    int category = 0;

private:
    SolveStepData();
    engine::RefPtr<engine::Array> cellPositions_;
    engine::RefPtr<engine::Array> cellValues_;
    engine::RefPtr<DapploEquation> solvedEquation_;
};
