/*
 * Checks how native code finds and calls static host methods, here through an in-process backend,
 * and how log lines are formatted and passed to a sink. The backend and the sink are both global,
 * so a test that needs a certain one sets it first.
 */
#include "host/HostBridge.h"
#include "host/inprocess/InProcessBackend.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace host;

TEST(HostBridgeTest, InProcessMethodsAreFoundByClassNameAndSignature)
{
    InProcessBackend backend;
    setBackend(&backend);
    std::vector<std::string> calls;
    backend.setCallObserver([&](std::string_view cls, std::string_view name, const HostArguments&) {
        calls.push_back(std::string(cls) + "." + std::string(name));
    });
    backend.registerMethod("com/x/Utils", "twice", "(I)I",
                           [](const HostArguments& args) { return HostValue(2 * std::get<int>(args.at(0))); });
    // The signature is part of the key: the class and the name match here, but the parameter and
    // result types do not.
    EXPECT_FALSE(findStaticMethod("com/x/Utils", "twice", "(F)F"));
    HostMethod method = findStaticMethod("com/x/Utils", "twice", "(I)I");
    ASSERT_TRUE(method);
    EXPECT_EQ(asInt(method.call({21})), 42);
    // Only the call itself reaches the observer; the two lookups before it, one of them failed,
    // leave no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"com/x/Utils.twice"}));
    // This takes no signature and overrides a registration that already exists, so a test can take
    // away a method it has set up before.
    backend.markMissing("com/x/Utils", "twice");
    EXPECT_FALSE(findStaticMethod("com/x/Utils", "twice", "(I)I"));
    // An empty handle can still be called and yields an empty value, so a missing host method need
    // not crash its caller.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(HostMethod().call()));
    // The backend is a local variable, so the global pointer must not outlive this test.
    setBackend(nullptr);
}

TEST(HostLogTest, SinkReceivesFormattedLines)
{
    testing_support::LogCapture capture;
    log(LogPriority::Error, "dapplo", "%s/getFamilyName() not found", "com/x");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].tag, "dapplo");
    EXPECT_TRUE(capture.contains(LogPriority::Error, "com/x/getFamilyName() not found"));
    EXPECT_EQ(logPriorityLetter(LogPriority::Warn), 'W');
}

TEST(HostLogTest, DefaultSinkPrintsPriorityLetterTagAndMessageToStandardError)
{
    // Null selects the default sink and so drops one that an earlier test may have set.
    setLogSink(nullptr);
    testing::internal::CaptureStderr();
    log(LogPriority::Warn, "dapplo", "Save + Caf mismatch. Removing saved data");
    log(LogPriority::Error, "dapplo", "File not found %s", "/x/caf.xml");
    log(LogPriority::Verbose, "t", "%d", 1);
    log(LogPriority::Debug, "t", "%d", 2);
    log(LogPriority::Info, "t", "%d", 3);
    log(LogPriority::Fatal, "t", "%d", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "W/dapplo: Save + Caf mismatch. Removing saved data\n"
              "E/dapplo: File not found /x/caf.xml\n"
              "V/t: 1\nD/t: 2\nI/t: 3\nF/t: 4\n");
}
