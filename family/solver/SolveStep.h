#pragma once

#include "engine/base/Array.h"
#include "family/solver/SolverCells.h"

#include <vector>

class DapploEquation;
class EqSystem;
class SolveStepData;

// A step in plain form, before it becomes a SolveStepData: the equation
// that decides its cells (the cells are its variables, in order), the
// equation that proves it (a node of the first one's derivation graph, or
// the equation itself), the paint flag, the rank and the category. The
// pointers are valid while the system keeps its equations.
struct SolveStepRecord {
    const DapploEquation* equation;
    const DapploEquation* solved;
    int paint;
    int rank;
    int category;

    int cellCount() const;
    int cell(int i) const;
};

// Collects the moves that the current equations of a system already decide
// and rates them: the category of a step is the number of clues a person has
// to combine to see it, 1 when one clue and the decided cells settle it.
class SolveStep {
public:
    explicit SolveStep(const EqSystem* system) : system_(system) {}

    // Autoreleased array of SolveStepData of the lowest category, in
    // equation order; null when no equation decides its cells.
    engine::Array* collectFirstOrderSolveSteps(const SolverCells& board) const;
    // The same steps in plain form, into `steps` (emptied first); false when
    // there are none. Nothing is allocated once `steps` has grown.
    bool collectFirstOrderStepRecords(const SolverCells& board, std::vector<SolveStepRecord>& steps) const;
    // Autoreleased step of a record: the cells and values as integer
    // objects, a copy of the proving equation, the rank and the category.
    static SolveStepData* makeStepData(const SolveStepRecord& record);
    // The clue node of e's derivation graph that proves the step alone (with
    // the cells already decided), or null. `paint` is 1 for a paint step, 0
    // for a mark step.
    static const DapploEquation* isBasicLogicEquation(const SolverCells& board, const DapploEquation* e,
                                                      const int* stepCells, int stepCount, int paint);
    // The steps of the smallest category, in order; null stays null. The
    // list must not be empty.
    static engine::Array* filterStepsByComplexity(engine::Array* steps);

private:
    const EqSystem* system_;
};
