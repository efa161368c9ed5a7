/*
 * Binds and clears the weak target pointer, which marks whether an action is bound for a run.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(ActionTarget* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

} // namespace engine
