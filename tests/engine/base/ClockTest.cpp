#include "engine/base/Clock.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ClockTest, ManualClockMovesOnlyWhenToldAndHandsBackThePreviousClock)
{
    double before = Clock::now();
    {
        ManualClock outer(100.0);
        EXPECT_EQ(Clock::now(), 100.0);
        outer.advance(2.5);
        EXPECT_EQ(Clock::now(), 102.5);
        {
            ManualClock inner(7.0);
            EXPECT_EQ(Clock::now(), 7.0);
        }
        // The inner clock's end leaves the outer one in charge, not the
        // system clock.
        EXPECT_EQ(Clock::now(), 102.5);
    }
    EXPECT_GE(Clock::now(), before);
}
