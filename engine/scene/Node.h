#pragma once

#include "engine/actions/ActionTarget.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/AffineTransform.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class NodeRenderer;
class Touch;

// A node of the scene graph: a position, an anchor point, a scale, a
// content size and children, drawn by a visit of the tree.
//
// Geometry. The node's own coordinates run from (0, 0) to its content size.
// The anchor point, a fraction of the content size, is the point that sits
// at `position` in the parent's coordinates and around which the node
// scales:  parent point = position + scale × (node point − anchor in points).
// Layers and scenes keep the default anchor (0, 0), so their position is
// their bottom-left corner; sprites default to their centre.
//
// Tree. A node owns its children (RefPtr); the child's parent link is a
// plain pointer that the parent clears when it lets the child go. Children
// are kept in z-order, equal z-orders in the order they arrived; a visit
// draws the children below z 0 first, then the node itself, then the rest.
//
// Running. A node is running while it is part of the director's running
// scene (between onEnter and onExit). Actions run on it and callbacks
// scheduled for it start paused while it is not; ActionManager and Scheduler
// resumeTarget(node) make them run anyway, for a node kept out of any scene.
class Node : public ActionTarget {
public:
    static constexpr int invalidTag = -1;

    // Autoreleased; null when the creation step fails.
    static Node* create();

    // The creation step that `create` runs; subclasses extend it.
    virtual bool init() { return true; }

    // --- geometry
    Point getPosition() const override { return position_; }
    // Every change of position goes through this setter, the move actions'
    // included, so a subclass can hold its node in bounds here (and adds
    // `using Node::setPosition;` to keep the (x, y) form visible).
    void setPosition(Point position) override;
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    Point getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(Point anchorPoint);
    Point getAnchorPointInPoints() const
    {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // The x scale; meant for nodes scaled the same on both axes.
    float getScale() const { return scaleX_; }
    virtual void setScale(float scale);
    float getScaleX() const override { return scaleX_; }
    float getScaleY() const override { return scaleY_; }
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    int getZOrder() const { return zOrder_; }
    // Reorders the node among its siblings; it goes last among equal z-orders.
    void setZOrder(int zOrder);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Opacity (0..255) and colour, used by the nodes that draw something
    // coloured (solid-colour layers, sprites, the board's own nodes) and
    // changed by the fade and tint actions.
    unsigned char getOpacity() const override { return opacity_; }
    void setOpacity(unsigned char opacity) override { opacity_ = opacity; }
    Color3B getColor() const override { return color_; }
    void setColor(Color3B color) override { color_ = color; }

    // --- tree
    // Ignored (with an assertion) for null, for the node itself and for a
    // node that has a parent already.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : invalidTag); }
    void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }
    // With `cleanup`, the child's actions and scheduled callbacks (and its
    // descendants') are stopped. Not a child: nothing happens.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    int getChildrenCount() const { return static_cast<int>(children_.size()); }
    // Null for a root.
    Node* getParent() const { return parent_; }

    // --- running
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the actions and scheduled callbacks of the node and its
    // descendants.
    virtual void cleanup();

    // --- actions (through ActionManager::shared())
    // Returns the action; it starts paused unless the node is running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- scheduled callbacks (through Scheduler::shared(), keyed per node)
    using Callback = std::function<void(float dt)>;
    // Every `interval` seconds (0: every frame) until unscheduled.
    void schedule(std::string_view key, Callback callback, float interval = 0);
    // Once, after `delay` seconds (0: at the scheduler's next update).
    void scheduleOnce(std::string_view key, Callback callback, float delay);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void scheduleUpdate(Callback callback, int priority = 0);
    void unscheduleUpdate();
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- transforms and conversions
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    // World space is the space of the root (the scene), which is window
    // coordinates for the running scene.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Point convertToNodeSpace(Point worldPoint) const;
    Point convertToWorldSpace(Point nodePoint) const;
    // The same, with node points measured from the anchor point.
    Point convertToNodeSpaceAR(Point worldPoint) const;
    Point convertToWorldSpaceAR(Point nodePoint) const;
    // The touch's window location in the node's coordinates.
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's coordinates.
    Rect boundingBox() const;

    // --- drawing
    // Draws the node and its subtree, when visible.
    virtual void visit(NodeRenderer& renderer);
    // The node's own drawing, in its own coordinates; nothing by default.
    virtual void draw(NodeRenderer& renderer) {}

protected:
    Node();
    ~Node() override;

private:
    void insertChild(Node* child);
    void detachChild(std::size_t index, bool cleanup);

    Point position_;
    Point anchorPoint_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Size contentSize_;
    bool visible_ = true;
    int zOrder_ = 0;
    unsigned long arrival_ = 0; // breaks ties between equal z-orders
    int tag_ = invalidTag;
    unsigned char opacity_ = 255;
    Color3B color_{255, 255, 255};
    bool running_ = false;
    // Set by the first callback the node schedules. The scheduler holds the
    // pause state only of nodes that scheduled something (a node passes its
    // own state with every callback it schedules), so the cells of a large
    // board that never schedule anything cost it nothing as scenes come
    // and go.
    bool hasScheduled_ = false;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
};

} // namespace engine
