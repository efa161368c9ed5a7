/*
 * Exercises nodes without drawing them: child order, parent links, coordinate conversion, and the
 * pausing of actions and scheduled callbacks as a node enters or leaves the running scene. Time
 * passes when a test calls frame, which updates the shared scheduler and through it both actions
 * and callbacks. Tests about the running scene reset the shared director at both ends; the other
 * action tests resume their node by hand through the action manager.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// The action manager is shared by the whole process, so it is reset on both sides of a test;
// otherwise actions left by one test would still be there in the next.
class NodeTest : public testing::Test {
protected:
    void SetUp() override { ActionManager::shared().reset(); }
    void TearDown() override { ActionManager::shared().reset(); }
    static void frame(float dt) { Scheduler::shared().update(dt); }

    AutoreleasePool pool;
};

void expectNear(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(NodeTest, ActionsOfANodeInNoSceneWaitUntilItIsResumed)
{
    Node* carrier = Node::create();
    int calls = 0;
    carrier->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })}));
    // One second is twice the delay, so a count of zero can come from the pause but not from too
    // short a wait.
    frame(1);
    EXPECT_EQ(calls, 0) << "a node outside the running scene starts paused";
    ActionManager::shared().resumeTarget(carrier);
    // Exactly the delay is enough to see whether the paused second was wrongly counted or lost:
    // the sequence starts from zero here, ends, and leaves the node's list of actions.
    frame(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(carrier->getNumberOfRunningActions(), 0);
}

TEST_F(NodeTest, StopActionByTagLeavesTheOthers)
{
    Node* carrier = Node::create();
    ActionManager::shared().resumeTarget(carrier);
    Action* tagged = carrier->runAction(MoveTo::create(1, {10, 0}));
    tagged->setTag(999);
    carrier->runAction(DelayTime::create(1));
    EXPECT_EQ(carrier->getActionByTag(999), tagged);
    carrier->stopActionByTag(999);
    EXPECT_EQ(carrier->getNumberOfRunningActions(), 1);
    carrier->stopAllActions();
    EXPECT_EQ(carrier->getNumberOfRunningActions(), 0);
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    std::vector<Node*> order;
    for (const auto& child : parent->getChildren())
        order.push_back(child.get());
    // Sorted by z this gives b (-1), d (0), then a and c, which share 1 and keep the order in
    // which they were added.
    EXPECT_EQ(order, (std::vector<Node*>{b, d, a, c}));
    parent->reorderChild(a, 1); // goes last among its equals
    EXPECT_EQ(parent->getChildren().back().get(), a);
}

TEST_F(NodeTest, TagsFindChildrenAndRemovalClearsTheParentLink)
{
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child, 0, 6);
    EXPECT_EQ(parent->getChildByTag(6), child.get());
    EXPECT_EQ(child->getParent(), parent.get());
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    parent->addChild(child);
    parent->removeAllChildren();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(NodeTest, DestroyedParentClearsItsSurvivingChildsLink)
{
    RefPtr<Node> child = Node::create();
    {
        // The new parent has no owner but this inner pool, so it is destroyed at the closing
        // brace. The child is held by the RefPtr outside and lives on, and its parent pointer
        // would dangle if the destructor did not clear it.
        AutoreleasePool inner;
        Node::create()->addChild(child);
    }
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, TransformsHonourPositionScaleAndAnchorPoint)
{
    Node* board = Node::create();
    board->setContentSize({100, 50});
    board->setAnchorPoint({0, 0});
    board->setPosition({20, 340});
    board->setScale(2);
    Node* cell = Node::create();
    cell->setContentSize({10, 10});
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setPosition({30, 10});
    cell->setScale(0.5f);
    board->addChild(cell);

    // Scale first, then position: (10 × 2 + 20, 5 × 2 + 340) = (40, 350).
    expectNear(board->convertToWorldSpace({10, 5}), {40, 350});
    expectNear(board->convertToNodeSpace({40, 350}), {10, 5});
    // The cell's centre (its anchor) sits at (30, 10) in the board.
    expectNear(cell->convertToWorldSpace({5, 5}), {80, 360});
    expectNear(cell->convertToWorldSpaceAR({0, 0}), {80, 360});
    expectNear(cell->convertToNodeSpaceAR({80, 360}), {0, 0});
    // The scales 2 and 0.5 cancel out, so one world point is one cell point: (81, 361) lies (1, 1)
    // past the centre, which is (5, 5) in the cell.
    expectNear(cell->convertToNodeSpace({81, 361}), {6, 6});
    // The box is in the parent's coordinates. The side is 10 × 0.5 = 5, and the anchor takes half
    // of it off the position: 30 - 2.5 = 27.5 and 10 - 2.5 = 7.5.
    EXPECT_EQ(cell->boundingBox(), Rect(27.5f, 7.5f, 5, 5));
    EXPECT_EQ(board->boundingBox(), Rect(20, 340, 200, 100));
}

// Like the board's cursor: a position setter that holds the node in bounds.
class BoundedNode : public Node {
public:
    static BoundedNode* create() { return autoreleased(new BoundedNode); }
    using Node::setPosition;
    // Caps x at 10 and leaves y alone. The call is qualified because an unqualified one would come
    // back to this override without end.
    void setPosition(Point position) override { Node::setPosition({std::fmin(position.x, 10.0f), position.y}); }
};

TEST_F(NodeTest, MoveActionsGoThroughTheNodesOwnPositionSetter)
{
    BoundedNode* cursor = BoundedNode::create();
    cursor->runAction(MoveTo::create(1, {100, 5}));
    ActionManager::shared().resumeTarget(cursor);
    frame(1);
    // The move ends at x = 100; reading 10 shows that the action went through the virtual setter
    // instead of writing the position directly.
    EXPECT_EQ(cursor->getPosition(), Point(10, 5));
}

TEST_F(NodeTest, RemovingARunningChildStopsItsActionsUnlessToldNotTo)
{
    Director::shared().reset();
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    scene->addChild(kept);
    scene->addChild(cleaned);
    EXPECT_TRUE(kept->isRunning());
    kept->runAction(DelayTime::create(1));
    cleaned->runAction(DelayTime::create(1));
    {
        // These references keep both nodes alive while they have no parent, so that they can be
        // inspected and one of them added again.
        RefPtr<Node> holdKept = kept, holdCleaned = cleaned;
        kept->removeFromParent(false);
        cleaned->removeFromParent();
        EXPECT_FALSE(kept->isRunning());
        // Passing false keeps the action but pauses it, and adding the node again resumes it. The
        // default removal drops the action for good.
        EXPECT_EQ(kept->getNumberOfRunningActions(), 1);
        EXPECT_TRUE(ActionManager::shared().isTargetPaused(kept)) << "a node out of the scene waits";
        EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0);
        scene->addChild(kept);
        EXPECT_FALSE(ActionManager::shared().isTargetPaused(kept));
    }
    Director::shared().reset();
}

TEST_F(NodeTest, CallbacksFollowTheirNodeInAndOutOfTheRunningScene)
{
    Director::shared().reset();
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    RefPtr<Node> early = Node::create(); // schedules while in the scene
    RefPtr<Node> late = Node::create();  // schedules for the first time while out of it
    int earlyCalls = 0, lateCalls = 0;
    scene->addChild(early);
    early->schedule("tick", [&](float) { ++earlyCalls; });
    scene->addChild(late);
    // The callback is scheduled after this removal, so it has to start paused by the node's state
    // at that moment, not by a later exit.
    late->removeFromParent(false);
    late->schedule("tick", [&](float) { ++lateCalls; });
    frame(0.1f);
    EXPECT_EQ(earlyCalls, 1);
    EXPECT_EQ(lateCalls, 0) << "a node out of the scene waits";

    // The two nodes change places: the one that leaves must stop counting without losing its
    // callback, and the one that enters must start the callback it scheduled while outside.
    early->removeFromParent(false);
    scene->addChild(late);
    frame(0.1f);
    EXPECT_EQ(earlyCalls, 1);
    EXPECT_EQ(lateCalls, 1);
    scene->addChild(early);
    frame(0.1f);
    EXPECT_EQ(earlyCalls, 2);
    EXPECT_EQ(lateCalls, 2);
    Director::shared().reset();
}

TEST_F(NodeTest, ANodeScaledToZeroConvertsToADefinedPoint)
{
    Node* node = Node::create();
    // A zero scale has no inverse. The test asks for finite coordinates and does not fix which
    // ones.
    node->setScale(0);
    Point p = node->convertToNodeSpace({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
