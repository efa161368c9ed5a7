/*
 * Tests the helpers between puzzle code and the host: splitting and joining text, naming a
 * puzzle's data directory, asking about the device, and calling a member function after a delay.
 * An in-process backend plays the host, and a test registers just the methods it wants answered,
 * so an unregistered one shows the fallback. Some answers are kept between calls, which is why the
 * fixture resets the helpers before and after each test. Delayed calls advance only when the
 * shared scheduler is updated, which the second fixture does in equal frames.
 */
#include "generic/utils/QVAppUtils.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"
#include "host/inprocess/InProcessBackend.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using engine::Array;
using engine::Integer;
using engine::String;
using testing_support::LogCapture;

namespace {

class QVAppUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        QVAppUtils::resetForTesting();
        host::setBackend(&backend);
    }
    void TearDown() override
    {
        // The backend is a member of the fixture and is about to be destroyed, so the global
        // pointer to it has to go first.
        host::setBackend(nullptr);
        QVAppUtils::resetForTesting();
    }
    // The callback keeps the pointer and not a copy of the text, so the name must outlive the
    // backend, as a string literal does. The signature describes a method without arguments that
    // returns a string.
    void registerFamily(const char* name)
    {
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                               [name](const host::HostArguments&) { return host::HostValue(std::string(name)); });
    }
    // The cast is unchecked, so the array may hold String objects only, not the Integer objects
    // that the join test mixes in.
    std::vector<std::string> texts(Array* array)
    {
        std::vector<std::string> result;
        for (const auto& object : *array)
            result.push_back(static_cast<String*>(object.get())->str());
        return result;
    }

    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
};

// Runs of separators collapse, and leading or trailing ones add nothing. "  a  b " has five spaces
// and would split into six pieces; the four empty ones are dropped.
TEST_F(QVAppUtilsTest, SplitsOnSingleSpacesWithoutEmptyComponents)
{
    struct Row {
        const char* text;
        std::vector<std::string> parts;
    } rows[] = {
        {"", {}},
        {"   ", {}},
        {"word", {"word"}},
        {"1 0 -1", {"1", "0", "-1"}},
        {"  a  b ", {"a", "b"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(texts(QVAppUtils::stringComponentsSeparatedByString(row.text, " ")), row.parts);
    }
}

TEST_F(QVAppUtilsTest, JoinsStringsAndIntegers)
{
    Array* array = Array::create();
    for (int value : {1, 0, -1})
        array->addObject(Integer::create(value));
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(array, " ")->str(), "1 0 -1");
    array->addObject(String::create("x"));
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(array, ",")->str(), "1,0,-1,x");
    // A null array joins to an empty string, not to null.
    EXPECT_EQ(QVAppUtils::arrayComponentsJoinedByString(nullptr, " ")->str(), "");
}

// The volume directory is the identifier without its last two characters, so "dapplo0107" lies in
// "dapplo01". An identifier as short as "x" serves as its own volume.
TEST_F(QVAppUtilsTest, DataDirJoinsWritablePathFamilyVolumeAndIdentifier)
{
    testing_support::TempDataDir dir;
    registerFamily("dapplo");
    EXPECT_EQ(QVAppUtils::getDataDir("dapplo0107")->str(), dir.path() + "dapplo/puzzles/dapplo01/dapplo0107");
    EXPECT_EQ(QVAppUtils::getDataDir("x")->str(), dir.path() + "dapplo/puzzles/x/x");
}

TEST_F(QVAppUtilsTest, UnsafeIdentifiersGiveNoDataDir)
{
    registerFamily("dapplo");
    LogCapture log;
    // The explicit length 3 keeps the null character inside the string; a plain literal would end
    // at "a". "..01" and ".01" are in the list because cutting two characters leaves the volumes
    // ".." and ".".
    for (const std::string& id : std::vector<std::string>{"", ".", "..", "../../etc", "a/b", "a\\b", std::string("a\0b", 3), "a\nb", "..01", ".01"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(QVAppUtils::getDataDir(id), nullptr);
    }
    // One line for each of the ten identifiers. The family is registered first so that no line
    // about a missing family name is added to the count.
    EXPECT_EQ(log.lines().size(), 10u);
    EXPECT_EQ(log.lines()[0].priority, host::LogPriority::Error);
}

TEST_F(QVAppUtilsTest, FamilyNameIsAskedOnceAndCached)
{
    int calls = 0;
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                           [&](const host::HostArguments&) {
                               ++calls;
                               return host::HostValue(std::string("dapplo"));
                           });
    EXPECT_EQ(QVAppUtils::getFamilyName()->str(), "dapplo");
    EXPECT_EQ(QVAppUtils::getFamilyName()->str(), "dapplo");
    EXPECT_EQ(calls, 1);
}

// An empty family name is not kept, so a host that offers the method later is still heard. Until
// then the log falls back to a fixed tag, and no data directory can be named.
TEST_F(QVAppUtilsTest, MissingFamilyNameIsEmptyLoggedUnderTheFallbackTagAndAskedForAgain)
{
    LogCapture log;
    EXPECT_EQ(QVAppUtils::getFamilyName()->str(), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].priority, host::LogPriority::Error);
    EXPECT_EQ(log.lines()[0].tag, "dapplo");
    EXPECT_EQ(log.lines()[0].message, "com/quorvelpuzzles/generic/GenAppUtils/getFamilyName() not found");
    // Without a family name no directory can be named.
    EXPECT_EQ(QVAppUtils::getDataDir("dapplo0101"), nullptr);
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "QVAppUtils::getDataDir: unsafe family name \"\""));

    registerFamily("dapplo");
    EXPECT_EQ(QVAppUtils::getFamilyName()->str(), "dapplo");
}

TEST_F(QVAppUtilsTest, MissingHostMethodsAreLoggedAndGiveNeutralValues)
{
    registerFamily("dapplo");
    LogCapture log;
    EXPECT_FLOAT_EQ(QVAppUtils::getDeviceDensity(), 2.0f);
    // Asked twice on purpose: two log lines show that the fallback of 2.0 is not kept as if the
    // host had given it.
    EXPECT_FLOAT_EQ(QVAppUtils::getDeviceDensity(), 2.0f);
    EXPECT_EQ(log.count("com/quorvelpuzzles/generic/GenAppUtils/getDeviceDensity() not found"), 2);
    EXPECT_FALSE(QVAppUtils::isDeviceTablet());
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "com/quorvelpuzzles/generic/GenAppUtils/isDeviceTablet() not found"));
    EXPECT_EQ(QVAppUtils::getDeviceSize(), engine::Size(0, 0));
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "com/quorvelpuzzles/generic/GenAppUtils/getDeviceSize() not found"));
    QVAppUtils::toastMessage(String::create("hello"));
    EXPECT_TRUE(log.contains("com/quorvelpuzzles/generic/GenAppUtils/toastMessage() not found"));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.tag, "dapplo");

    // Once the host offers the tablet answer, it is asked for again and kept.
    backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                           [](const host::HostArguments&) { return host::HostValue(true); });
    EXPECT_TRUE(QVAppUtils::isDeviceTablet());
}

TEST_F(QVAppUtilsTest, DeviceSizePutsTheShorterSideFirst)
{
    for (auto reported : {host::HostPoint{1920, 1080}, host::HostPoint{1080, 1920}}) {
        // Without this reset, an answer kept from the first orientation could pass for the second.
        // Both 1920 by 1080 and 1080 by 1920 must come out as 1080 by 1920.
        QVAppUtils::resetForTesting();
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                               [reported](const host::HostArguments&) { return host::HostValue(reported); });
        EXPECT_EQ(QVAppUtils::getDeviceSize(), engine::Size(1080, 1920));
    }
}

TEST_F(QVAppUtilsTest, ToastPassesTheTextAndSkipsEmptyOnes)
{
    std::vector<std::string> toasts;
    backend.registerMethod(HOST_CLASS_APP_UTILS, "toastMessage", "(Ljava/lang/String;)V",
                           [&](const host::HostArguments& args) {
                               toasts.push_back(host::asString(args.at(0)));
                               return host::HostValue();
                           });
    QVAppUtils::toastMessage(String::create("saved"));
    // Neither an empty nor a null text may reach the host, so just "saved" is recorded.
    QVAppUtils::toastMessage(String::create(""));
    QVAppUtils::toastMessage(nullptr);
    EXPECT_EQ(toasts, (std::vector<std::string>{"saved"}));
}

} // namespace

namespace {

// Derives from Ref so that a pending delayed call can retain its target. The calls are kept in the
// order they ran.
struct Recorder : engine::Ref {
    static Recorder* create() { return engine::autoreleased(new Recorder()); }
    void fire() { calls.push_back("fire"); }
    void fireWith(Integer* value) { calls.push_back("with " + std::to_string(value->getValue())); }
    std::vector<std::string> calls;
};

class QVAppUtilsDelayedCallTest : public QVAppUtilsTest {
protected:
    void advance(float seconds, int frames)
    {
        // advance(0.3f, 3) makes three updates of about 0.1 seconds each, so delays run out over
        // several frames as they would in a running app.
        for (int i = 0; i < frames; ++i)
            engine::Scheduler::shared().update(seconds / static_cast<float>(frames));
    }
};

TEST_F(QVAppUtilsDelayedCallTest, CallsRunAfterTheirDelayAndKeepTheTargetAlive)
{
    engine::RefPtr<Recorder> recorder = Recorder::create();
    Recorder* raw = recorder;
    QVAppUtils::performSelector(raw, &Recorder::fire, 0.5f, 0);
    QVAppUtils::performSelector(raw, &Recorder::fireWith, 0.2f, Integer::create(7), 0);
    // Releases what the pool held, so the Integer survives only if the pending call retains it.
    // After 0.3 seconds only the 0.2 second call is due; after 0.6 both have run, ordered by delay
    // and not by registration.
    pool.drain();
    advance(0.3f, 3);
    EXPECT_EQ(raw->calls, (std::vector<std::string>{"with 7"}));
    advance(0.3f, 3);
    EXPECT_EQ(raw->calls, (std::vector<std::string>{"with 7", "fire"}));
    // The node that carries the calls has no parent, so they run without belonging to a scene.
    EXPECT_EQ(QVAppUtils::getActionsNode()->getParent(), nullptr);
}

TEST_F(QVAppUtilsDelayedCallTest, CancellingByTagStopsOnlyThatCallAndTagZeroCancelsNothing)
{
    engine::RefPtr<Recorder> recorder = Recorder::create();
    QVAppUtils::performSelector(recorder.get(), &Recorder::fire, 0.1f, 42);
    QVAppUtils::performSelector(recorder.get(), &Recorder::fireWith, 0.1f, Integer::create(1), 0);
    // Zero means untagged. It must not cancel the call registered with tag 0, which is the one
    // that still runs.
    QVAppUtils::cancelPerformSelector(0);
    QVAppUtils::cancelPerformSelector(42);
    advance(0.5f, 5);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"with 1"}));
}

} // namespace
