/*
 * Exercises callGuarded, which runs a callable on behalf of a named export. A result comes back
 * unchanged, and a callable without a result just runs. When something is thrown, the caller gets
 * the neutral value passed as second argument and an error naming the export is logged.
 */
#include "app/jni/ExportGuard.h"

#include "generic/utils/QVAppUtils.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using testing_support::LogCapture;

namespace {

TEST(ExportGuardTest, ResultPassesThroughWhenNothingIsThrown)
{
    LogCapture log;
    EXPECT_EQ(callGuarded("nativeGetErrorsCount", -1, [] { return 3; }), 3);
    int calls = 0;
    callGuarded("nativeUndo", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ExportGuardTest, EscapingExceptionIsLoggedAndAnswersTheNeutralValue)
{
    QVAppUtils::resetForTesting();
    LogCapture log;
    // The written return type matters: a lambda that only throws would otherwise deduce void
    // instead of int.
    EXPECT_EQ(callGuarded("nativeGetErrorsCount", -1, []() -> int { throw std::bad_alloc(); }), -1);
    callGuarded("nativeUndo", [] { throw std::runtime_error("broken"); });
    // A thrown int carries no what() text, so the logged line says "an exception" instead.
    EXPECT_FALSE(callGuarded("nativeHasUndo", false, []() -> bool { throw 7; }));
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "nativeGetErrorsCount: std::bad_alloc escaped; the call answers its neutral value"));
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "nativeUndo: broken escaped; the call answers its neutral value"));
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "nativeHasUndo: an exception escaped; the call answers its neutral value"));
    QVAppUtils::resetForTesting();
}

} // namespace
