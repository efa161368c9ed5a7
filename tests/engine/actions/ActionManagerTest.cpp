/*
 * Runs actions on a plain in-memory target and checks the state they leave after hand-made frames.
 * A test adds actions to the shared ActionManager, then calls frame, which passes a time step to
 * the shared Scheduler, and the scheduler steps the manager. The manager outlives a single test,
 * so the fixture resets it before and after each one. The tests cover end values, the split of a
 * step between the parts of a sequence, pausing, changes made from inside a step, and how long
 * targets and call arguments stay alive.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/ActionTarget.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The smallest thing actions can run on.
class Dummy : public ActionTarget {
public:
    // The object is autoreleased, so a test that needs it beyond the current pool holds it in a
    // RefPtr.
    static Dummy* create() { return autoreleased(new Dummy); }

    Point getPosition() const override { return position; }
    void setPosition(Point p) override { position = p; }
    float getScaleX() const override { return scaleX; }
    float getScaleY() const override { return scaleY; }
    void setScaleX(float s) override { scaleX = s; }
    void setScaleY(float s) override { scaleY = s; }
    unsigned char getOpacity() const override { return opacity; }
    void setOpacity(unsigned char o) override { opacity = o; }
    Color3B getColor() const override { return color; }
    void setColor(Color3B c) override { color = c; }

    // Leaves a trace in `calls`, so that a test can check how many calls ran and in which order.
    void record() { calls.push_back("record"); }
    // Records the value as text, or "null" for a null pointer, so that a test can tell which
    // argument arrived.
    void recordObject(Integer* value) { calls.push_back(value ? std::to_string(value->getValue()) : "null"); }

    Point position;
    float scaleX = 1, scaleY = 1;
    unsigned char opacity = 255;
    Color3B color{255, 255, 255};
    std::vector<std::string> calls;
};

class ActionManagerTest : public testing::Test {
protected:
    void SetUp() override { ActionManager::shared().reset(); }
    // Callbacks capture locals of the test body by reference, and those are gone by now, so no
    // action may stay behind for a later frame.
    void TearDown() override { ActionManager::shared().reset(); }

    // One frame: the scheduler runs the manager's update.
    static void frame(float dt) { Scheduler::shared().update(dt); }

    ActionManager& manager = ActionManager::shared();
    // Takes in what the test autoreleases outside an inner pool; as a member it lives through
    // SetUp, the test body and TearDown.
    AutoreleasePool pool;
};

TEST_F(ActionManagerTest, MoveToReachesItsEndExactlyAfterTheLastStep)
{
    struct Row {
        const char* name;
        float duration;
        float dt;
        int steps;
    };
    // Each row must land on the end point itself, not near it, even when the last step overshoots:
    // three steps of 0.375 s make 1.125 s of a 1 s move. After two of them only 0.75 s has passed,
    // so the target is still short of its end.
    const Row rows[] = {
        {"four quarters", 1.0f, 0.25f, 4},
        {"a partial last step", 1.0f, 0.375f, 3},
        {"one long step", 0.2f, 1.0f, 1},
        {"no duration", 0.0f, 0.5f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Dummy> target = Dummy::create();
        target->position = {10, 20};
        manager.addAction(MoveTo::create(row.duration, {110, -80}), target, false);
        for (int i = 1; i < row.steps; ++i) {
            frame(row.dt);
            EXPECT_NE(target->position, Point(110, -80)) << "after step " << i;
        }
        frame(row.dt);
        EXPECT_EQ(target->position, Point(110, -80));
        // A finished action is taken off its target in the same frame that ends it.
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 0);
    }
}

TEST_F(ActionManagerTest, IntervalActionsInterpolateFromTheStateAtTheirStart)
{
    RefPtr<Dummy> target = Dummy::create();
    target->position = {0, 0};
    target->scaleX = 1;
    target->scaleY = 1;
    target->opacity = 255;
    target->color = {0, 100, 200};
    // The four actions run side by side on one target, each changing a different property, so none
    // disturbs the others.
    manager.addAction(MoveTo::create(1, {100, 50}), target, false);
    manager.addAction(ScaleTo::create(1, 3), target, false);
    manager.addAction(FadeOut::create(1), target, false);
    manager.addAction(TintTo::create(1, 200, 100, 0), target, false);
    frame(0.5f);
    // Halfway, the scale is 1 + (3 - 1) * 0.5 = 2. Red rises from 0 to 200, green stays at 100 and
    // blue falls from 200 to 0, so all three channels meet at 100.
    EXPECT_EQ(target->position, Point(50, 25));
    EXPECT_FLOAT_EQ(target->scaleX, 2);
    EXPECT_FLOAT_EQ(target->scaleY, 2);
    EXPECT_EQ(target->opacity, 128); // 127.5 rounded
    EXPECT_EQ(target->color, (Color3B{100, 100, 100}));
    frame(0.5f);
    EXPECT_EQ(target->opacity, 0);
    EXPECT_EQ(target->color, (Color3B{200, 100, 0}));
}

TEST_F(ActionManagerTest, ScaleToPerAxisFadeToAndMoveByReachTheirEnds)
{
    RefPtr<Dummy> target = Dummy::create();
    target->position = {5, 5};
    target->opacity = 0;
    manager.addAction(ScaleTo::create(0.2f, 2, 0.5f), target, false);
    manager.addAction(FadeTo::create(0.2f, 200), target, false);
    manager.addAction(MoveBy::create(0.2f, {10, -5}), target, false);
    // One step of 0.25 s overshoots the 0.2 s, so each action must stop at its end value. MoveBy
    // adds its offset to the start: (5 + 10, 5 - 5) = (15, 0).
    frame(0.25f);
    EXPECT_EQ(target->scaleX, 2);
    EXPECT_EQ(target->scaleY, 0.5f);
    EXPECT_EQ(target->opacity, 200);
    EXPECT_EQ(target->position, Point(15, 0));
}

TEST_F(ActionManagerTest, DelayThenCallRunsInTheStepThatReachesTheDelay)
{
    RefPtr<Dummy> target = Dummy::create();
    manager.addAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create(target.get(), &Dummy::record)}),
                      target, false);
    frame(0.25f);
    EXPECT_TRUE(target->calls.empty());
    // This brings the elapsed time to exactly 0.5 s. The call takes no time itself and must run in
    // this same step, which leaves the target without actions.
    frame(0.25f);
    EXPECT_EQ(target->calls, std::vector<std::string>{"record"});
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 0);
}

TEST_F(ActionManagerTest, SequenceHandsTheRestOfAStepToItsNextAction)
{
    RefPtr<Dummy> target = Dummy::create();
    manager.addAction(Sequence::create({MoveTo::create(0.5f, {100, 0}), MoveTo::create(1, {100, 100})}), target,
                      false);
    frame(0.75f); // the first move ends with 0.25 s to spare
    // The spare 0.25 s goes to the second move, which starts at (100, 0) and lasts 1 s, so y is
    // 100 * 0.25 = 25. Without the hand-over y would still be 0.
    EXPECT_EQ(target->position, Point(100, 25));
    frame(0.75f);
    EXPECT_EQ(target->position, Point(100, 100));
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 0);
}

TEST_F(ActionManagerTest, SequenceRunsCallsInOrderAroundItsDelays)
{
    RefPtr<Dummy> target = Dummy::create();
    std::vector<int> order;
    manager.addAction(Sequence::create({
                          CallFunc::create([&] { order.push_back(1); }),
                          DelayTime::create(1),
                          CallFunc::create([&] { order.push_back(2); }),
                          CallFunc::create([&] { order.push_back(3); }),
                      }),
                      target, false);
    // Nothing precedes the first call, so it runs in the first frame. Both calls behind the delay
    // run in the frame that completes the 1 s, in list order.
    frame(0.5f);
    EXPECT_EQ(order, std::vector<int>{1});
    frame(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionManagerTest, SpawnRunsSideBySideAndEndsWithItsLongestPart)
{
    RefPtr<Dummy> target = Dummy::create();
    RefPtr<Array> parts = Array::create();
    parts->addObject(MoveTo::create(0.5f, {50, 0}));
    parts->addObject(ScaleTo::create(1, 3));
    // Set by a call placed behind the spawn in a sequence, so it turns true when the longest part
    // is done, at 1 s, and not when the move ends at 0.5 s.
    bool ended = false;
    manager.addAction(Sequence::create({Spawn::createWithArray(parts), CallFunc::create([&] { ended = true; })}),
                      target, false);
    frame(0.5f);
    EXPECT_EQ(target->position, Point(50, 0));
    EXPECT_FLOAT_EQ(target->scaleX, 2);
    EXPECT_FALSE(ended);
    frame(0.5f);
    EXPECT_FLOAT_EQ(target->scaleX, 3);
    EXPECT_TRUE(ended);
}

TEST_F(ActionManagerTest, StopByTagCancelsOnlyThatCallAndLetsGoOfItsObjects)
{
    RefPtr<Dummy> target = Dummy::create();
    // A plain pointer is enough here, because the fixture's pool keeps the receiver for the whole
    // test.
    Dummy* receiver = Dummy::create();
    RefPtr<Integer> argument = Integer::create(7);
    // Starts a delayed call with the shared argument; the calls it makes differ only in their tag.
    auto pending = [&](int tag) {
        Action* action = Sequence::create(
            {DelayTime::create(1), CallFunc::create(receiver, &Dummy::recordObject, argument.get())});
        action->setTag(tag);
        manager.addAction(action, target, false);
    };
    pending(999);
    pending(5);
    // Compared as a difference, since other holders, this test's RefPtr among them, are counted
    // too. The cancelled call must give back exactly one reference.
    unsigned heldReferences = argument->getReferenceCount();
    manager.removeActionByTag(999, target);
    EXPECT_EQ(argument->getReferenceCount(), heldReferences - 1) << "the cancelled call still holds its argument";
    EXPECT_EQ(manager.getActionByTag(999, target), nullptr);
    EXPECT_NE(manager.getActionByTag(5, target), nullptr);
    frame(1);
    // A single "7" shows that the call tagged 5 ran and the cancelled one did not.
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"7"});
}

TEST_F(ActionManagerTest, MemberCallMayUseAMethodOfTheTargetsBaseClass)
{
    class Special : public Dummy {
    public:
        static Special* create() { return autoreleased(new Special); }
    };
    RefPtr<Special> target = Special::create();
    // The receiver is a Special* while the method belongs to Dummy, so create must accept the two
    // class types separately; otherwise this would not compile.
    manager.addAction(CallFunc::create(target.get(), &Dummy::record), target, false);
    // The cast gives the null argument its type. The method must still be called, with null handed
    // through.
    manager.addAction(CallFunc::create(target.get(), &Dummy::recordObject, static_cast<Integer*>(nullptr)), target,
                      false);
    // Calls need no time, so a frame of 0 s is enough to run them.
    frame(0);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"record", "null"}));
}

TEST_F(ActionManagerTest, BrokenDeltasCountAsNoTime)
{
    RefPtr<Dummy> target = Dummy::create();
    manager.addAction(MoveTo::create(1, {100, 0}), target, false);
    // Were -1 added to the elapsed time, the later frame of 1 s would only bring the move back to
    // its start; a NaN, once added, would stay in the sum for good.
    frame(-1);
    frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(target->position, Point(0, 0));
    frame(1);
    EXPECT_EQ(target->position, Point(100, 0));
}

TEST_F(ActionManagerTest, PendingCallKeepsItsTargetAliveUntilItRan)
{
    RefPtr<Dummy> carrier = Dummy::create();
    // Taken after the carrier exists, so the count returns to this value only when both the
    // receiver and the action are gone.
    std::size_t before = Ref::liveObjectCount();
    {
        AutoreleasePool inner;
        Dummy* receiver = Dummy::create();
        // The action runs on the carrier and merely calls the receiver, so the receiver's life
        // does not hang on being a target.
        manager.addAction(Sequence::create({DelayTime::create(1), CallFunc::create(receiver, &Dummy::record)}),
                          carrier, false);
    }
    // The receiver's pool is gone; only the pending call holds it.
    EXPECT_GT(Ref::liveObjectCount(), before);
    frame(1);
    {
        AutoreleasePool drain; // nothing new is autoreleased; the action went with the manager's release
    }
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionManagerTest, PausedTargetWaitsUntilResumed)
{
    RefPtr<Dummy> target = Dummy::create();
    // The last argument adds the target paused, so the first frame must pass without stepping the
    // move.
    manager.addAction(MoveTo::create(1, {100, 0}), target, true);
    frame(0.5f);
    EXPECT_EQ(target->position, Point(0, 0));
    EXPECT_TRUE(manager.isTargetPaused(target));
    manager.resumeTarget(target);
    // The time spent paused is not made up: only this 0.5 s counts, which gives x = 50 and not
    // 100.
    frame(0.5f);
    EXPECT_EQ(target->position, Point(50, 0));
    manager.pauseTarget(target);
    frame(0.5f);
    EXPECT_EQ(target->position, Point(50, 0));
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 1) << "a paused action still counts as running";
}

TEST_F(ActionManagerTest, CallMayStopEveryActionOfItsOwnTarget)
{
    RefPtr<Dummy> target = Dummy::create();
    manager.addAction(MoveTo::create(10, {100, 0}), target, false);
    // The sequence removes itself while it is being stepped: its first call empties the target,
    // and the second call would be due in the very same step.
    manager.addAction(Sequence::create({CallFunc::create([&] { manager.removeAllActionsFromTarget(target); }),
                                        CallFunc::create([&] { target->record(); })}),
                      target, false);
    frame(1);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(target), 0);
    EXPECT_TRUE(target->calls.empty()) << "the rest of a stopped sequence must not run";
}

TEST_F(ActionManagerTest, CallMayStartANewActionThatStepsFromTheNextFrame)
{
    RefPtr<Dummy> target = Dummy::create();
    // The move is added while the target's own actions are being stepped. If it were stepped at
    // once, x would be 50 one frame early.
    manager.addAction(CallFunc::create([&] { manager.addAction(MoveTo::create(1, {100, 0}), target, false); }),
                      target, false);
    frame(0.5f);
    EXPECT_EQ(target->position, Point(0, 0));
    frame(0.5f);
    EXPECT_EQ(target->position, Point(50, 0));
}

TEST_F(ActionManagerTest, CallMayStartAnActionOnAnotherRunningTargetThatStepsFromTheNextFrame)
{
    RefPtr<Dummy> caller = Dummy::create();
    RefPtr<Dummy> other = Dummy::create();
    // `caller` is stepped first, then `other`, which runs already.
    manager.addAction(CallFunc::create([&] { manager.addAction(MoveTo::create(1, {100, 0}), other, false); }),
                      caller, false);
    // Puts `other` among the targets that this frame still has to visit, the case in which the new
    // move could be stepped too early.
    manager.addAction(DelayTime::create(10), other, false);
    frame(0.5f);
    EXPECT_EQ(other->position, Point(0, 0)) << "not stepped in the frame that started it";
    frame(0.5f);
    EXPECT_EQ(other->position, Point(50, 0));
}

TEST_F(ActionManagerTest, DestroyedTargetTakesItsActionsAlong)
{
    bool called = false;
    {
        // No RefPtr is taken, so the end of this pool destroys the target while its call is
        // pending. That works only as long as the manager does not keep its targets alive.
        AutoreleasePool inner;
        Dummy* target = Dummy::create();
        manager.addAction(Sequence::create({DelayTime::create(1), CallFunc::create([&] { called = true; })}), target,
                          false);
    }
    // Two seconds are ample for the delay of 1 s, so the flag would be set if the action had
    // outlived its target.
    frame(2);
    EXPECT_FALSE(called);
}

TEST_F(ActionManagerTest, CallThatDropsTheLastReferenceToItsTargetIsSafe)
{
    RefPtr<Dummy> target = Dummy::create();
    // Drops the pool's reference and leaves `target` as the last owner outside the manager, so the
    // reset in the first call really lets go of the object.
    pool.drain();
    bool after = false;
    manager.addAction(Sequence::create({CallFunc::create([&] { target.reset(); }), CallFunc::create([&] { after = true; })}),
                      target, false);
    frame(0);
    EXPECT_EQ(target.get(), nullptr);
    EXPECT_TRUE(after) << "the target lives to the end of its step";
    // Steps the manager once more, now that the target is gone, to show that it no longer reaches
    // for it.
    frame(0);
}

TEST_F(ActionManagerTest, ActionsKeepRunningAfterTheSchedulerWasClearedWhileIdle)
{
    // Clears the scheduler while the manager has nothing to run. Adding an action must get the
    // manager scheduled again, or the frame below would never reach it.
    Scheduler::shared().unscheduleAll();
    RefPtr<Dummy> target = Dummy::create();
    manager.addAction(MoveTo::create(1, {10, 0}), target, false);
    frame(1);
    EXPECT_EQ(target->position, Point(10, 0));
}

// Nodes drop and pause their actions by the thousand when a scene goes; the
// targets left keep stepping in the order they got their first action, and
// a target that lost its actions and gets new ones steps once, last.
TEST_F(ActionManagerTest, TargetsLeftAfterMostWentStepInOrderAndOnce)
{
    constexpr int count = 300;
    std::vector<RefPtr<Dummy>> targets;
    std::vector<int> steps;
    for (int i = 0; i < count; ++i) {
        targets.emplace_back(Dummy::create());
        // Records the target's index when it is first stepped. The delay behind it keeps the
        // sequence running, so target 0 still counts one action at the end.
        auto* step = CallFunc::create([&steps, i] { steps.push_back(i); });
        manager.addAction(Sequence::create({step, DelayTime::create(10)}), targets.back(), false);
    }
    // Leaves the 100 targets whose index is a multiple of 3.
    for (int i = 0; i < count; ++i)
        if (i % 3 != 0)
            manager.removeAllActionsFromTarget(targets[i]);
    // Target 3 keeps its actions but must be passed over in this frame.
    manager.pauseTarget(targets[3]);
    // Target 1 lost its sequence above, so it joins again behind all the others and must be
    // recorded once, as the last entry.
    manager.addAction(CallFunc::create([&steps] { steps.push_back(1); }), targets[1], false);
    frame(0.1f);

    // The expected order is 0, 6, 9 and so on up to 297, then 1: 99 targets that kept their place
    // and the one that came back.
    std::vector<int> expected;
    for (int i = 0; i < count; i += 3)
        if (i != 3)
            expected.push_back(i);
    expected.push_back(1);
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(manager.isTargetPaused(targets[3]));
    EXPECT_FALSE(manager.isTargetPaused(targets[1])) << "a target that lost its actions starts afresh";
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(targets[2]), 0);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(targets[0]), 1);
}

} // namespace
