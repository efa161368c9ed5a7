// Delayed calls of QVAppUtils: a delay then a call, run as one action
// sequence on a node that belongs to no scene.
#include "app/utils/QVAppUtils.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

namespace {
engine::RefPtr<engine::Node>& actionsNode()
{
    // Never destroyed: the node lives as long as the process, and must not
    // be torn down at exit after the scheduler it is registered with.
    static auto* node = new engine::RefPtr<engine::Node>();
    return *node;
}
} // namespace

engine::Node* QVAppUtils::getActionsNode()
{
    auto& node = actionsNode();
    if (!node) {
        node = engine::Node::create();
        // Kept for the process, like the other caches.
        node->markProcessLifetime();
    }
    return node;
}

void QVAppUtils::schedule(std::function<void()> call, float delay, int tag)
{
    engine::Node* node = getActionsNode();
    engine::Sequence* sequence =
        engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create(std::move(call))});
    if (tag != 0)
        sequence->setTag(tag);
    node->runAction(sequence);
    // The node is in no scene, so its actions start paused: resume it.
    engine::ActionManager::shared().resumeTarget(node);
}

void QVAppUtils::cancelPerformSelector(int tag)
{
    if (actionsNode() && tag != 0)
        actionsNode()->stopActionByTag(tag);
}

void QVAppUtils::cancelAllDelayedCalls()
{
    if (actionsNode())
        actionsNode()->stopAllActions();
}
