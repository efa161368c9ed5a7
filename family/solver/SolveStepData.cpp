/*
 * Holds one step's cells, values and proving equation through reference-counted pointers, with the
 * category kept as a separate field.
 */
#include "family/solver/SolveStepData.h"

#include "family/solver/DapploEquation.h"

SolveStepData::SolveStepData() : cellPositions_(engine::Array::create()), cellValues_(engine::Array::create()) {}

SolveStepData::~SolveStepData() = default;

SolveStepData* SolveStepData::create() { return engine::autoreleased(new SolveStepData()); }

// The getter lends the pointer; the step keeps its own reference.
engine::Array* SolveStepData::getCellPositions() const { return cellPositions_.get(); }
void SolveStepData::setCellPositions(engine::Array* cells) { cellPositions_ = cells; }
engine::Array* SolveStepData::getCellValues() const { return cellValues_.get(); }
void SolveStepData::setCellValues(engine::Array* values) { cellValues_ = values; }
DapploEquation* SolveStepData::getSolvedEquation() const { return solvedEquation_.get(); }
void SolveStepData::setSolvedEquation(DapploEquation* equation) { solvedEquation_ = equation; }

// Integer division drops the cell count: 203 gives 2. Call it again after changing rank, since
// nothing else here updates category.
void SolveStepData::caclulateCategoryFromRank() { category = rank / 100; }
