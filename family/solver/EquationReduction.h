#pragma once

#include "engine/base/RefPtr.h"

class DapploEquation;

// One deduction of a pass: a split of equationA and equationB, or (both
// null) a rule-3 deduction, and the equation it yields. The two used
// equations are not owned: they stay alive in the solver until the search
// ends. The reduced equation is retained.
class EquationReduction : public engine::Ref {
public:
    // Autoreleased.
    static EquationReduction* create(DapploEquation* a, DapploEquation* b, DapploEquation* reduced);
    ~EquationReduction() override;

    DapploEquation* equationA = nullptr;
    DapploEquation* equationB = nullptr;
    engine::RefPtr<DapploEquation> reducedEquation;

private:
    EquationReduction() = default;
};
