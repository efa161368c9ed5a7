/*
 * Drops a dying target's actions from the shared manager, whose entries hold a raw pointer to it.
 */
#include "engine/actions/ActionTarget.h"

#include "engine/actions/ActionManager.h"

namespace engine {

ActionTarget::~ActionTarget() { ActionManager::shared().removeAllActionsFromTarget(this); }

} // namespace engine
