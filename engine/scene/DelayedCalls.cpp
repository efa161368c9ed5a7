#include "engine/scene/DelayedCalls.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
RefPtr<Node>& actionsNode()
{
    // Never destroyed: the node lives as long as the process, and must not
    // be torn down at exit after the scheduler it is registered with.
    static auto* node = new RefPtr<Node>();
    return *node;
}
} // namespace

Node* DelayedCalls::node()
{
    auto& node = actionsNode();
    if (!node) {
        node = Node::create();
        // Kept for the process, like the other caches.
        node->markProcessLifetime();
    }
    return node;
}

void DelayedCalls::schedule(std::function<void()> call, float delay, int tag)
{
    Node* carrier = node();
    Sequence* sequence = Sequence::create({DelayTime::create(delay), CallFunc::create(std::move(call))});
    if (tag != 0)
        sequence->setTag(tag);
    carrier->runAction(sequence);
    // The node is in no scene, so its actions start paused: resume it.
    ActionManager::shared().resumeTarget(carrier);
}

void DelayedCalls::cancel(int tag)
{
    if (actionsNode() && tag != 0)
        actionsNode()->stopActionByTag(tag);
}

void DelayedCalls::cancelAll()
{
    if (actionsNode())
        actionsNode()->stopAllActions();
}

} // namespace engine
