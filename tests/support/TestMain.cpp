// Shared main of every test program. A listener checks that each test leaves
// no live objects behind once the frame pool is drained: a leak or a missing
// release fails the test that caused it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LiveObjectChecker : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        engine::AutoreleasePool::framePool().drain();
        before_ = engine::Ref::liveObjectCount();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        engine::AutoreleasePool::framePool().drain();
        std::size_t after = engine::Ref::liveObjectCount();
        EXPECT_LE(after, before_) << "the test leaves " << (after - before_) << " live object(s) behind";
    }
    std::size_t before_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Mesa's software GL (the GL renderer's tests) draws in the calling
    // thread rather than in a pool of its own: those threads live on to the
    // exit, where the leak checker stops every thread and now and then
    // crashes on one of them. And it keeps no shader cache in the home
    // directory. Set before any GL context; a value from outside wins.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LiveObjectChecker);
    return RUN_ALL_TESTS();
}
