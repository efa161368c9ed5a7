// Shared main of every test program. A listener checks that each test leaves
// no live objects behind once the frame pool is drained: a leak or a missing
// release fails the test that caused it.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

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
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LiveObjectChecker);
    return RUN_ALL_TESTS();
}
