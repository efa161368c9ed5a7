// The exports as a host's threads call them: on the engine's thread once
// the first surface creation has named it, and each in a pool of its own.
#include "app/EngineThread.h"
#include "app/NativeInterface.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenActionNotifications.h"

#include "tests/app/AppTestSupport.h"

#include <jni.h>

#include <thread>

using testing_support::LogCapture;

extern "C" {
// The symbol names spell out package, class and method as JNI looks them up, and extern "C" keeps
// them unmangled so that the tests can link to them directly. The tests pass null for both the
// environment and the object.
void Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceCreated(JNIEnv*, jobject, jint, jint);
void Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceRotated(JNIEnv*, jobject, jint, jint);
void Java_com_quorvelpuzzles_generic_GenRenderer_nativeRender(JNIEnv*, jobject);
void Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(JNIEnv*, jobject);
jboolean Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasUndo(JNIEnv*, jobject);
jboolean Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsSolved(JNIEnv*, jobject);
jint Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(JNIEnv*, jobject);
jint Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetBottomInset(JNIEnv*, jobject);
jlong Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetPlayTime(JNIEnv*, jobject);
jboolean Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeIsSmartFill(JNIEnv*, jobject);
}

namespace {

class NativeExportsThreadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Which thread is the engine's is remembered outside the fixture, so an earlier test's
        // thread would otherwise still count here. The reset goes back to the state before the
        // first surface creation.
        resetEngineThreadForTesting();
        registerActivityMethod("onNativePuzzleChanged", "(I)V");
        installFixture("jvmx0001");
        // Counting the notifications shows whether an undo call got past the thread check, which
        // nativeUndo cannot tell by itself since it returns nothing.
        engine::NotificationCenter::shared().addObserver(this, NOTIFY_ACTION_UNDO, [this](engine::Ref*) { ++undos; });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        engine::NotificationCenter::shared().removeAllObservers(this);
        resetEngineThreadForTesting();
        AppTest::TearDown();
    }
    template <class Call>
    static void onAnotherThread(Call call)
    {
        // Joining at once keeps the caller's locals alive while the thread uses them by reference,
        // and makes its writes visible to the checks that follow without a lock.
        std::thread(call).join();
    }

    int undos = 0;
};

TEST_F(NativeExportsThreadTest, AfterTheFirstSurfaceCreationOtherThreadsGetNeutralAnswersAndChangeNothing)
{
    nativeSetPuzzle("jvmx0001");
    // Names the test's own thread as the engine's and sets the 480 by 800 frame compared below.
    Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceCreated(nullptr, nullptr, 480, 800);
    // The real answer here is 0, so the -1 expected from the other thread can only be the neutral
    // value.
    ASSERT_EQ(Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(nullptr, nullptr), 0);
    // An inset other than 0 for the same reason: the neutral answer is 0.
    nativeSetBottomInset(30);

    LogCapture log;
    struct Answers {
        // Each field starts at a value that differs from the neutral answer expected for it, so a
        // call that was never made would fail its check.
        jint errors = 7, inset = 7;
        jlong playTime = 7;
        jboolean hasUndo = JNI_TRUE, isSolved = JNI_TRUE, smartFill = JNI_TRUE;
    } answers;
    onAnotherThread([&] {
        answers.errors = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(nullptr, nullptr);
        answers.inset = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetBottomInset(nullptr, nullptr);
        answers.playTime = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetPlayTime(nullptr, nullptr);
        answers.hasUndo = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasUndo(nullptr, nullptr);
        answers.isSolved = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsSolved(nullptr, nullptr);
        answers.smartFill = Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeIsSmartFill(nullptr, nullptr);
        Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(nullptr, nullptr);
        Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceRotated(nullptr, nullptr, 800, 480);
        Java_com_quorvelpuzzles_generic_GenRenderer_nativeRender(nullptr, nullptr);
        // A second creation from elsewhere does not move the engine's thread.
        Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceCreated(nullptr, nullptr, 320, 480);
    });
    EXPECT_EQ(answers.errors, -1);
    EXPECT_EQ(answers.inset, 0);
    EXPECT_EQ(answers.playTime, 0);
    EXPECT_EQ(answers.hasUndo, JNI_FALSE);
    EXPECT_EQ(answers.isSolved, JNI_FALSE);
    EXPECT_EQ(answers.smartFill, JNI_FALSE);
    EXPECT_EQ(undos, 0);
    // Neither the rotation to 800 by 480 nor the creation at 320 by 480 reached the director.
    EXPECT_EQ(engine::Director::shared().getFrameSize(), (engine::Size{480, 800}));
    // Six of the ten calls made above are looked up in the log, among them the four that return
    // nothing and so have no answer to compare.
    for (const char* method : {"nativeGetErrorsCount", "nativeUndo", "nativeOnSurfaceRotated", "nativeRender",
                               "nativeOnSurfaceCreated", "nativeIsSmartFill"})
        EXPECT_TRUE(log.contains(host::LogPriority::Error, std::string(method) +
                                                               ": called off the engine's thread; the call answers "
                                                               "its neutral value"))
            << method;

    // The engine's own thread goes on as before.
    Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(nullptr, nullptr);
    // Exactly 1: the other thread's undo added nothing, and this one is carried out.
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetBottomInset(nullptr, nullptr), 30);
}

TEST_F(NativeExportsThreadTest, BeforeTheFirstSurfaceCreationAnyThreadIsAccepted)
{
    LogCapture log;
    jint errors = 7;
    onAnotherThread([&] {
        nativeSetPuzzle("jvmx0001");
        Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(nullptr, nullptr);
        // No surface has been created in this test, so no thread has been named and this one may
        // call.
        errors = Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(nullptr, nullptr);
    });
    // The count and the empty log are what prove the calls were let through. The -1 below cannot,
    // because it is both the answer without a puzzle and the neutral value.
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(errors, -1); // no puzzle yet
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(NativeExportsThreadTest, PuzzleScreenExportsFreeWhatTheyMadeBeforeTheyReturn)
{
    openPuzzle("jvmx0001");
    // The pool that is current for the test itself. Anything an export autoreleased without a pool
    // of its own would land here and stay until this pool is drained.
    engine::AutoreleasePool& outer = engine::AutoreleasePool::current();
    std::size_t before = outer.size();
    Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasUndo(nullptr, nullptr);
    Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetPlayTime(nullptr, nullptr);
    Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(nullptr, nullptr);
    Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeIsSmartFill(nullptr, nullptr);
    // An unchanged size means that the four calls left no object behind in the caller's pool.
    EXPECT_EQ(outer.size(), before);
}

} // namespace
