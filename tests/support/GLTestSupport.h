#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Where EGL gives no headless GL ES 2 context the GL tests are skipped, each
// with a line saying why. With DAPPLO_REQUIRE_GL set (the full test run sets
// it: its install step brings Mesa's EGL and software GL) that is a failure
// instead, so the GL renderer is never left untested unnoticed.
namespace testing_support {
inline bool isGLRequired()
{
    const char* value = std::getenv("DAPPLO_REQUIRE_GL");
    return value && *value && std::string(value) != "0";
}
} // namespace testing_support

#define DAPPLO_SKIP_WITHOUT_GL(what, why)                                                                    \
    do {                                                                                                     \
        if (testing_support::isGLRequired())                                                                 \
            FAIL() << "no headless GL ES 2 context (DAPPLO_REQUIRE_GL is set): " << (why);                   \
        GTEST_SKIP() << "no headless GL ES 2 context, " << (what) << " not tested: " << (why);               \
    } while (0)
