/*
 * Keeps the scene tree in z-order, passes running state down it, and turns positions, scales and
 * anchors into transforms for drawing and point conversion. Adding a child to a running node
 * enters it at once, and removing it exits it first. Entering and exiting also resume and pause
 * the node's actions and scheduled callbacks, which live in the shared ActionManager and Scheduler
 * under the node as target. Callbacks may change the tree, so the walks that call into children go
 * over snapshots that hold references.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/NodeRenderer.h"
#include "engine/scene/Touch.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
unsigned long nextArrival = 0;
}

Node* Node::create()
{
    // Autoreleased before the creation step, so that a failed one leaves
    // the object to the pool.
    Node* node = autoreleased(new Node);
    return node->init() ? node : nullptr;
}

Node::Node() = default;

Node::~Node()
{
    // Both managers are addressed by this node's pointer, so its entries go before the address
    // becomes invalid.
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
    // A child can outlive its parent when someone else holds a reference; it then becomes a root
    // instead of keeping a dangling parent pointer.
    for (const auto& child : children_)
        child->parent_ = nullptr;
}

void Node::setPosition(Point position) { position_ = position; }

void Node::setAnchorPoint(Point anchorPoint) { anchorPoint_ = anchorPoint; }

void Node::setScale(float scale)
{
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScaleX(float scale) { scaleX_ = scale; }

void Node::setScaleY(float scale) { scaleY_ = scale; }

void Node::setContentSize(Size size) { contentSize_ = size; }

void Node::setZOrder(int zOrder)
{
    // With a parent, the value can't just be assigned: insertChild's binary search and visit both
    // rely on the sibling list staying sorted.
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

// --- tree

void Node::insertChild(Node* child)
{
    child->arrival_ = ++nextArrival;
    // Most children arrive in z-order (a board adds a million cells at one
    // z): they go last without a search.
    if (children_.empty() || children_.back()->zOrder_ <= child->zOrder_) {
        children_.emplace_back(child);
        return;
    }
    // upper_bound finds the first sibling with a greater z, so the child lands after its equals.
    // With siblings at z 0, 0, 2, a new child at z 0 goes to index 2, just before the last one.
    auto position = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                                     [](int zOrder, const RefPtr<Node>& other) { return zOrder < other->zOrder_; });
    children_.insert(position, RefPtr<Node>(child));
}

void Node::addChild(Node* child, int zOrder, int tag)
{
    assert(child && "addChild: null child");
    assert(child != this && "addChild: a node cannot be its own child");
    assert((!child || !child->parent_) && "addChild: the child has a parent already; remove it from there first");
    // Where NDEBUG compiles the assertions out, this check alone turns a bad call into a no-op.
    if (!child || child == this || child->parent_)
        return;
    // The z-order has to be set before insertChild, which sorts by it, and the parent link before
    // onEnter, so that the child's code can already reach its ancestors.
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    if (running_)
        child->onEnter();
}

void Node::detachChild(std::size_t index, bool cleanup)
{
    // This reference keeps the child alive through its callbacks and after the list lets it go.
    // The parent link is cleared last, so onExit and cleanup can still use it.
    RefPtr<Node> child = children_[index];
    if (running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // onExit may have changed the children; find the child again.
    auto position = std::find_if(children_.begin(), children_.end(),
                                 [&](const RefPtr<Node>& held) { return held.get() == child.get(); });
    // The child is absent here if its own onExit or cleanup already removed it.
    if (position != children_.end())
        children_.erase(position);
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup)
{
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    // Emptying the list first means a callback that removes a sibling finds nothing to remove, and
    // a child added meanwhile goes into the fresh list and survives this call.
    std::vector<RefPtr<Node>> children;
    children.swap(children_);
    for (const auto& child : children) {
        if (running_)
            child->onExit();
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::reorderChild(Node* child, int zOrder)
{
    auto position = std::find_if(children_.begin(), children_.end(),
                                 [&](const RefPtr<Node>& held) { return held.get() == child; });
    if (position == children_.end())
        return;
    // Holds the child across the erase, which may drop the last other reference. Neither onExit
    // nor onEnter runs, so actions and callbacks go on undisturbed.
    RefPtr<Node> keep = *position;
    children_.erase(position);
    keep->zOrder_ = zOrder;
    insertChild(keep.get());
}

Node* Node::getChildByTag(int tag) const
{
    // Untagged nodes carry invalidTag, so searching for it would return an arbitrary untagged
    // child.
    if (tag == invalidTag)
        return nullptr;
    for (const auto& child : children_)
        if (child->tag_ == tag)
            return child.get();
    return nullptr;
}

// --- running

void Node::onEnter()
{
    // Set before the children are entered: a child added by a callback during this walk is then
    // entered by addChild itself, and the loop does not enter it twice.
    running_ = true;
    resumeSchedulerAndActions();
    std::vector<RefPtr<Node>> children(children_);
    // Skips a child that an earlier sibling's onEnter removed from this node, or that is running
    // already.
    for (const auto& child : children)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added during the walk is not entered into a
    // scene that is being left.
    running_ = false;
    std::vector<RefPtr<Node>> children(children_);
    for (const auto& child : children)
        if (child->parent_ == this && child->running_)
            child->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children(children_);
    for (const auto& child : children)
        child->cleanup();
}

// --- actions

Action* Node::runAction(Action* action)
{
    // The last argument is the paused state: an action given to a node outside the running scene
    // waits until onEnter resumes it.
    ActionManager::shared().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action)
{
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this)
        ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::shared().getActionByTag(tag, this); }

int Node::getNumberOfRunningActions() const { return ActionManager::shared().getNumberOfRunningActionsInTarget(this); }

// --- scheduled callbacks

void Node::schedule(std::string_view key, Callback callback, float interval)
{
    // Without this flag pauseSchedulerAndActions and its counterpart would pass over the
    // scheduler, and a callback scheduled before onEnter would stay paused. It is never reset,
    // even after everything is unscheduled.
    hasScheduled_ = true;
    Scheduler::shared().schedule(this, key, std::move(callback), interval, Scheduler::repeatForever, 0, !running_);
}

void Node::scheduleOnce(std::string_view key, Callback callback, float delay)
{
    hasScheduled_ = true;
    Scheduler::shared().schedule(this, key, std::move(callback), 0, 0, delay, !running_);
}

void Node::unschedule(std::string_view key) { Scheduler::shared().unschedule(this, key); }

bool Node::isScheduled(std::string_view key) const { return Scheduler::shared().isScheduled(this, key); }

void Node::scheduleUpdate(Callback callback, int priority)
{
    hasScheduled_ = true;
    Scheduler::shared().scheduleUpdate(this, priority, std::move(callback), !running_);
}

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::unscheduleAllSelectors() { Scheduler::shared().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions()
{
    if (hasScheduled_)
        Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    if (hasScheduled_)
        Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// --- transforms

AffineTransform Node::nodeToParentTransform() const
{
    Point anchor = getAnchorPointInPoints();
    // The translation places the scaled anchor at the position. With scale 2, content 100 × 40,
    // anchor (0.5, 0.5) and position (300, 200), the anchor in points is (50, 20) and the
    // translation (200, 160); node point (50, 20) then maps to (300, 200).
    return {scaleX_, 0, 0, scaleY_, position_.x - scaleX_ * anchor.x, position_.y - scaleY_ * anchor.y};
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform transform = nodeToParentTransform();
    // Each ancestor multiplies from the left, nearest first, so a point passes through this node's
    // transform before its parent's. The result is computed afresh on each call, at a cost that
    // grows with the depth.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        transform = ancestor->nodeToParentTransform() * transform;
    return transform;
}

Point Node::convertToNodeSpace(Point worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(Point nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Point Node::convertToNodeSpaceAR(Point worldPoint) const
{
    // For content 100 × 40 with a centred anchor, node point (60, 20) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(Point nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Point{};
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point{};
}

Rect Node::boundingBox() const
{
    // Covers this node's own content only; children reaching beyond it are not counted.
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- drawing

void Node::visit(NodeRenderer& renderer)
{
    // Returning here hides the whole subtree, whatever the children's own visible flags say.
    if (!visible_)
        return;
    renderer.pushTransform(nodeToParentTransform());
    // A snapshot: drawing code that changes the tree must not pull a child
    // away while it is being visited.
    std::vector<RefPtr<Node>> children(children_);
    // One index serves both loops, which works because the list is sorted: with children at z -1,
    // 0 and 3, the first loop stops at index 1, the node draws, and the second loop goes on from
    // there.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->visit(renderer);
    draw(renderer);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer);
    renderer.popTransform();
}

} // namespace engine
