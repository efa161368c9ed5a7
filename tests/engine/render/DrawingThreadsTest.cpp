#include "engine/render/DrawingThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Every item is done exactly once, by a worker below the number asked for
// that no other call holds at the same time, and all before run returns;
// for runs one after the other on the same threads, and for several
// numbers of threads and items.
TEST(DrawingThreadsTest, EachItemOnceOnAWorkerOfItsOwnBeforeTheRunReturns)
{
    DrawingThreads threads;
    struct Case {
        int items;
        int threads;
    };
    const Case cases[] = {{0, 4}, {1, 4}, {5, 1}, {100, 2}, {100, 4}, {7, 16}, {300, DrawingThreads::most + 5}};
    for (int round = 0; round < 20; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.items << " items on " << c.threads << " threads");
            std::vector<std::atomic<int>> done(static_cast<std::size_t>(c.items));
            std::atomic<int> holding[DrawingThreads::most] = {};
            std::atomic<bool> wrong{false};
            threads.run(c.items, c.threads, [&](int item, int worker) {
                if (worker < 0 || worker >= std::min(c.threads, DrawingThreads::most) || holding[worker]++ != 0)
                    wrong = true;
                ++done[static_cast<std::size_t>(item)];
                --holding[worker];
            });
            EXPECT_FALSE(wrong);
            for (const std::atomic<int>& count : done)
                EXPECT_EQ(count.load(), 1);
        }
}

// Runs asked for from two threads at once take turns: no item of one is
// done while an item of the other is.
TEST(DrawingThreadsTest, RunsFromTwoThreadsTakeTurns)
{
    DrawingThreads threads;
    std::atomic<int> inRun[2] = {};
    std::atomic<bool> overlapped{false};
    auto runs = [&](int me) {
        for (int i = 0; i < 50; ++i) {
            std::atomic<int> count{0};
            threads.run(40, 3, [&](int, int) {
                ++inRun[me];
                if (inRun[1 - me] != 0)
                    overlapped = true;
                ++count;
                --inRun[me];
            });
            EXPECT_EQ(count.load(), 40);
        }
    };
    std::thread other(runs, 1);
    runs(0);
    other.join();
    EXPECT_FALSE(overlapped);
}

} // namespace
