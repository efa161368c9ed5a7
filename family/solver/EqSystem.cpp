/*
 * Keeps the solver's equations in insertion order behind retaining pointers; removals close the
 * gaps, so an index from before one may name another equation afterwards.
 */
#include "family/solver/EqSystem.h"


#include <algorithm>

EqSystem* EqSystem::create() { return engine::autoreleased(new EqSystem()); }

EqSystem::~EqSystem() = default;

DapploEquation* EqSystem::get(int i) const
{
    return i >= 0 && i < count() ? equations_[static_cast<std::size_t>(i)].get() : nullptr;
}

void EqSystem::addEquation(DapploEquation* equation)
{
    // Null is dropped here, which lets removeEmptyEquations dereference each entry unchecked.
    if (equation)
        equations_.emplace_back(equation);
}

void EqSystem::removeEquation(DapploEquation* equation)
{
    // An equation added twice loses both entries.
    std::erase_if(equations_, [equation](const engine::RefPtr<DapploEquation>& e) { return e.get() == equation; });
}

void EqSystem::removeEmptyEquations()
{
    std::erase_if(equations_, [](const engine::RefPtr<DapploEquation>& e) { return e->variableCount == 0; });
}

void EqSystem::setBoard(const SolverBoard* board) { board_ = board; }
