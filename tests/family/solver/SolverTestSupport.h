#pragma once

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "family/solver/DapploEquation.h"

#include <vector>

// Readers shared by the assistant's tests.
namespace solver_test {

// The equation's variables in their order.
inline std::vector<int> variablesOf(const DapploEquation* equation)
{
    return {equation->variables, equation->variables + equation->variableCount};
}

// The values of an array of integer objects, in order.
inline std::vector<int> intsOf(engine::Array* array)
{
    std::vector<int> values;
    for (const auto& entry : *array)
        values.push_back(static_cast<engine::Integer*>(entry.get())->getValue());
    return values;
}

} // namespace solver_test
