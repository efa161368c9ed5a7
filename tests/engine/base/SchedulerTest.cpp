#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(SchedulerTest, TimersFireAfterDelayAndRepeatAsAsked)
{
    Scheduler scheduler;
    int target = 0, once = 0, thrice = 0, every = 0;
    scheduler.scheduleOnce(&target, "once", [&](float) { ++once; }, 0.5f);
    scheduler.schedule(&target, "thrice", [&](float) { ++thrice; }, 0.1f, 2, 0.0f);
    scheduler.scheduleUpdate(&target, 0, [&](float) { ++every; });
    for (int i = 0; i < 10; ++i)
        scheduler.update(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(every, 10);
    EXPECT_FALSE(scheduler.isScheduled(&target, "once"));
}

TEST(SchedulerTest, PausedTargetsWaitAndCallbacksMayUnscheduleThemselves)
{
    Scheduler scheduler;
    int target = 0, calls = 0;
    scheduler.schedule(&target, "t", [&](float) {
        ++calls;
        scheduler.unscheduleAllForTarget(&target);
    });
    scheduler.pauseTarget(&target);
    scheduler.update(1.0f);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    scheduler.update(1.0f);
    scheduler.update(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, CallbackMayRescheduleItselfUnderItsOwnKey)
{
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> calls;
    // The capture outlives the replacement: the running callback still reads
    // it after scheduling its successor under the same key.
    std::string label = "first";
    scheduler.schedule(&target, "t", [&, label](float) {
        scheduler.schedule(&target, "t", [&](float) { calls.push_back("second"); }, 0.5f);
        calls.push_back(label);
    });
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    scheduler.update(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// A scene's nodes pause, resume and unschedule themselves by the thousand in
// a row; the entries left after most of them went keep their order, their
// pause state and their keys.
TEST(SchedulerTest, EntriesLeftAfterMostTargetsWentKeepOrderAndPauseState)
{
    Scheduler scheduler;
    constexpr int count = 300;
    std::vector<int> targets(count);
    std::vector<int> calls;
    for (int i = 0; i < count; ++i) {
        // Updates of falling priority (so the last scheduled runs first),
        // and a timer per target.
        scheduler.scheduleUpdate(&targets[i], count - i, [&calls, i](float) { calls.push_back(-i); });
        scheduler.schedule(&targets[i], "timer", [&calls, i](float) { calls.push_back(i); });
    }
    for (int i = 0; i < count; ++i) {
        if (i % 3 != 0)
            scheduler.unscheduleAllForTarget(&targets[i]);
        else if (i % 2 == 0)
            scheduler.unscheduleUpdate(&targets[i]);
    }
    scheduler.pauseTarget(&targets[3]);
    scheduler.update(0.1f);

    std::vector<int> expected;
    for (int i = count - 1; i >= 0; --i)
        if (i % 3 == 0 && i % 2 != 0 && i != 3)
            expected.push_back(-i);
    for (int i = 0; i < count; ++i)
        if (i % 3 == 0 && i != 3)
            expected.push_back(i);
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(scheduler.isScheduled(&targets[0], "timer"));
    EXPECT_FALSE(scheduler.isScheduled(&targets[1], "timer"));
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[3]));
}

TEST(SchedulerTest, UnschedulingATargetForgetsItsPauseAndAnEntryIsRemovedOnce)
{
    Scheduler scheduler;
    int target = 0, other = 0, calls = 0, otherCalls = 0;
    scheduler.schedule(&other, "o", [&](float) { ++otherCalls; });
    scheduler.schedule(&target, "t", [&](float) {}, 0, Scheduler::repeatForever, 0, true);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isTargetPaused(&target));
    // Unscheduling what is gone already changes nothing.
    scheduler.unschedule(&target, "t");
    scheduler.unscheduleAllForTarget(&target);
    // A once-timer that unschedules itself while it runs its last time.
    scheduler.scheduleOnce(&target, "t", [&](float) {
        ++calls;
        scheduler.unschedule(&target, "t");
    }, 0);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 2);
    EXPECT_FALSE(scheduler.isScheduled(&target, "t"));
    EXPECT_TRUE(scheduler.isScheduled(&other, "o"));
}
