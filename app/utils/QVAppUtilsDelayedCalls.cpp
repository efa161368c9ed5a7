// Delayed calls of QVAppUtils; they run on the engine's action manager once
// the actions exist. Until then a call runs on the scheduler.
#include "app/utils/QVAppUtils.h"

#include "engine/base/Scheduler.h"

#include <map>

namespace {
int anonymousCalls = 0;
const int schedulerTarget = 0;
} // namespace

void QVAppUtils::schedule(std::function<void()> call, float delay, int tag)
{
    std::string key = tag != 0 ? "tag" + std::to_string(tag) : "call" + std::to_string(++anonymousCalls);
    engine::Scheduler::shared().scheduleOnce(&schedulerTarget, key, [call = std::move(call)](float) { call(); }, delay);
}

void QVAppUtils::cancelPerformSelector(int tag)
{
    if (tag != 0)
        engine::Scheduler::shared().unschedule(&schedulerTarget, "tag" + std::to_string(tag));
}

void QVAppUtils::cancelAllDelayedCalls() { engine::Scheduler::shared().unscheduleAllForTarget(&schedulerTarget); }

engine::Node* QVAppUtils::getActionsNode() { return nullptr; }
