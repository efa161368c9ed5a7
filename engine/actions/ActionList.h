#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Array;

// The parts of a sequence or a spawn: the given actions in order, retained,
// without the nulls (and, from an array, without what is not an action), so
// that a composite never steps a missing part.
std::vector<RefPtr<FiniteTimeAction>> actionListOf(std::initializer_list<FiniteTimeAction*> actions);
// `actions` may be null: no parts.
std::vector<RefPtr<FiniteTimeAction>> actionListOf(const Array* actions);

} // namespace engine
