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
