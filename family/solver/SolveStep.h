#pragma once

#include "engine/base/Array.h"
#include "family/solver/SolverCells.h"

class DapploEquation;
class EqSystem;

// Collects the moves that the current equations of a system already decide
// and rates them: the category of a step is the number of clues a person has
// to combine to see it, 1 when one clue and the decided cells settle it.
class SolveStep {
public:
    explicit SolveStep(const EqSystem* system) : system_(system) {}

    // Autoreleased array of SolveStepData of the lowest category, in
    // equation order; null when no equation decides its cells.
    engine::Array* collectFirstOrderSolveSteps(const SolverCells& board) const;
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
