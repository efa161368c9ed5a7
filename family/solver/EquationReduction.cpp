/*
 * Bundles one deduction for the search; the header only declares DapploEquation, whose full type
 * is included here for the retained result.
 */
#include "family/solver/EquationReduction.h"

#include "family/solver/DapploEquation.h"

EquationReduction::~EquationReduction() = default;

EquationReduction* EquationReduction::create(DapploEquation* a, DapploEquation* b, DapploEquation* reduced)
{
    auto* reduction = new EquationReduction();
    reduction->equationA = a;
    reduction->equationB = b;
    reduction->reducedEquation = reduced;
    return engine::autoreleased(reduction);
}
