/*
 * Builds the retained part list of a composite from an initializer list or an Array, keeping order
 * and duplicates.
 */
#include "engine/actions/ActionList.h"

#include "engine/base/Array.h"

namespace engine {

std::vector<RefPtr<FiniteTimeAction>> actionListOf(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    // Nulls leave no gap: {a, null, b} gives two parts, a then b.
    for (FiniteTimeAction* action : actions)
        if (action)
            kept.emplace_back(action);
    return kept;
}

std::vector<RefPtr<FiniteTimeAction>> actionListOf(const Array* actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    // A null array skips the loop and yields an empty list.
    if (actions)
        for (int i = 0; i < actions->count(); ++i)
            if (auto* action = actions->at<FiniteTimeAction>(i))
                kept.emplace_back(action);
    return kept;
}

} // namespace engine
