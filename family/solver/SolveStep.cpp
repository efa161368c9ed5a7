/*
 * Turns the equations whose cells are already forced into rated steps. An equation qualifies when
 * its value is 0, which marks all its cells, or equals its variable count, which paints them all.
 * A proof by a single clue is looked for first; failing that, the contributing clues are counted
 * to rate the step. Candidates stay plain records until the lowest category is known, and only the
 * survivors become step objects.
 */
#include "family/solver/SolveStep.h"

#include "engine/base/Integer.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/EqSystem.h"
#include "family/solver/SolveStepData.h"

#include <algorithm>

int SolveStepRecord::cellCount() const
{
    // Bounds every loop over cell(), so a count outside 0 to kMaxVariables cannot drive an index
    // past that limit.
    return std::clamp(equation->variableCount, 0, DapploEquation::kMaxVariables);
}

// Unchecked: i must lie in 0 to cellCount() - 1.
int SolveStepRecord::cell(int i) const { return equation->variables[i]; }

bool SolveStep::collectFirstOrderStepRecords(const SolverCells& board, std::vector<SolveStepRecord>& steps) const
{
    steps.clear();
    int n = system_->count();
    int lowest = 0;
    for (int index = 0; index < n; ++index) {
        const DapploEquation* e = system_->get(index);
        // With 3 cells, value 3 paints all and value 0 marks all, while 1 or 2 leaves them open.
        // The count test comes first because an equation without cells and with value 0 would
        // otherwise pass as a step.
        if (e->variableCount < 1 || (e->value != 0 && e->value != e->variableCount))
            continue;
        // A nonzero value that got past the test equals the variable count, so it means paint.
        int paint = e->value != 0 ? 1 : 0;
        int cellCount = std::min(e->variableCount, DapploEquation::kMaxVariables);
        SolveStepRecord step{e, e, paint, 0, 0};
        if (const DapploEquation* basic = isBasicLogicEquation(board, e, e->variables, cellCount, paint)) {
            step.solved = basic;
            // One clue suffices: 3 cells give rank 103 and category 1.
            step.rank = cellCount + 100;
        } else {
            int clues = 0;
            e->forEachContributor([&clues](const DapploEquation&) { ++clues; });
            // Three cells derived from 2 clues give rank 203, category 2. The cell count only
            // orders steps within a category as long as it stays below 100.
            step.rank = cellCount + 100 * clues;
        }
        step.category = step.rank / 100;
        // The first record has to set the minimum, since the initial 0 would otherwise stay below
        // every positive category.
        if (steps.empty() || step.category < lowest)
            lowest = step.category;
        steps.push_back(step);
    }
    // Only the easiest steps count, in their order.
    std::erase_if(steps, [lowest](const SolveStepRecord& step) { return step.category != lowest; });
    return !steps.empty();
}

SolveStepData* SolveStep::makeStepData(const SolveStepRecord& record)
{
    SolveStepData* step = SolveStepData::create();
    for (int i = 0; i < record.cellCount(); ++i) {
        step->getCellPositions()->addObject(engine::Integer::create(record.cell(i)));
        step->getCellValues()->addObject(engine::Integer::create(record.paint));
    }
    step->setSolvedEquation(DapploEquation::createWithEquation(record.solved));
    step->rank = record.rank;
    // Needs the rank assigned just before; the category is derived from it.
    step->caclulateCategoryFromRank();
    return step;
}

engine::Array* SolveStep::collectFirstOrderSolveSteps(const SolverCells& board) const
{
    std::vector<SolveStepRecord> records;
    if (!collectFirstOrderStepRecords(board, records))
        return nullptr;
    engine::Array* steps = engine::Array::createWithCapacity(static_cast<int>(records.size()));
    for (const SolveStepRecord& record : records)
        steps->addObject(makeStepData(record));
    return steps;
}

// Tests each contributing clue node against the board: the clue must contain every step cell, its
// other cells must be decided, and its number must come out exactly.
const DapploEquation* SolveStep::isBasicLogicEquation(const SolverCells& board, const DapploEquation* e,
                                                      const int* stepCells, int stepCount, int paint)
{
    if (!e)
        return nullptr;
    // An equation that carries a clue and still has the full clue number as its value proves
    // itself, so no walk is needed.
    if (e->clueIndex != -1 && e->value == e->clueNumber)
        return e;
    auto inStep = [&](int cell) {
        for (int i = 0; i < stepCount; ++i)
            if (stepCells[i] == cell)
                return true;
        return false;
    };
    const DapploEquation* firstMatch = nullptr;
    const DapploEquation* answer = nullptr;
    e->forEachContributor([&](const DapploEquation& clueNode) {
        // The callback cannot end the walk, so the remaining nodes are passed over once an answer
        // is set.
        if (answer)
            return;
        int painted = 0;
        int marked = 0;
        int inside = 0;
        for (int k = 0; k < clueNode.originalCellsCount(); ++k) {
            int cell = clueNode.originalCell(k);
            int current = board.currentValue(cell);
            // Step membership is asked before the cell's value, because the step's own cells are
            // normally undecided and must not reject the clue.
            if (inStep(cell))
                ++inside;
            else if (current < 0)
                return; // an undecided cell the step leaves open
            else if (current == 1)
                ++painted;
            else
                ++marked;
        }
        bool ownCellInStep = inStep(clueNode.clueIndex);
        // Clue 3 over 9 cells with 1 painted, 6 marked and a paint step of 2 matches, as 1 + 2 =
        // 3. A mark step needs the painted cells alone to reach the number.
        bool matches = inside == stepCount && painted + marked + inside == clueNode.originalCellsCount() &&
                       clueNode.clueNumber == (paint == 1 ? painted + inside : painted);
        if (!matches)
            return;
        // The first match is the fallback; a later one whose clue cell belongs to the step is
        // preferred.
        if (!firstMatch)
            firstMatch = &clueNode;
        else if (ownCellInStep)
            answer = &clueNode;
    });
    return answer ? answer : firstMatch;
}

// A null or empty list gives null. The elements must be SolveStepData, as the casts are unchecked.
engine::Array* SolveStep::filterStepsByComplexity(engine::Array* steps)
{
    if (!steps || steps->empty())
        return nullptr;
    int lowest = steps->at<SolveStepData>(0)->category;
    for (const auto& object : *steps)
        lowest = std::min(lowest, static_cast<SolveStepData*>(object.get())->category);
    engine::Array* result = engine::Array::create();
    for (const auto& object : *steps)
        if (static_cast<SolveStepData*>(object.get())->category == lowest)
            result->addObject(object.get());
    return result;
}
