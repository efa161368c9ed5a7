// The test variant's extra exports (class com.quorvelpuzzles.test.
// NativeTestSupport): ways into the core that the production library offers
// the host only indirectly, or that the phone gives the engine itself (the
// writable path).

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "app/NativeInterface.h"
#include "app/QVChangeNotifier.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/view/NativeBitmapReceiver.h"
#include "host/Log.h"
#include "host/jni/JniBackend.h"

#include <jni.h>

#include <string>

// Declared here so that jniVersion can call the library's entry point directly.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The JVM finds a native method by this exact symbol, so the name given must equal the Java
// method's name. An underscore in it would have to be written as _1.
#define TEST_EXPORT(type, name) extern "C" JNIEXPORT type JNICALL Java_com_quorvelpuzzles_test_NativeTestSupport_##name

namespace {
// The string is allocated once and never freed, so the sink can still write to it while static
// objects are being destroyed at exit.
std::string& capturedLog()
{
    static std::string* log = new std::string;
    return *log;
}
} // namespace

// This runs JNI_OnLoad once more after the JVM's own call on loading, so that function must bear
// being repeated. -1 is no JNI version and tells of a failure.
TEST_EXPORT(jint, jniVersion)(JNIEnv* env, jclass)
{
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK)
        return -1;
    return JNI_OnLoad(vm, nullptr);
}

// From here on log lines no longer go to the previous sink but pile up in the shared string, each
// as letter/tag: message, until takeLog fetches them.
TEST_EXPORT(void, captureLog)(JNIEnv*, jclass)
{
    host::setLogSink([](host::LogPriority priority, std::string_view tag, std::string_view message) {
        std::string& log = capturedLog();
        log += host::logPriorityLetter(priority);
        log += '/';
        log += tag;
        log += ": ";
        log += message;
        log += '\n';
    });
}

TEST_EXPORT(jstring, takeLog)(JNIEnv* env, jclass)
{
    std::string log;
    // The swap hands over the text and empties the shared string in one step, so the next call
    // returns only newer lines.
    log.swap(capturedLog());
    return host::jni::newJavaString(env, log);
}

TEST_EXPORT(void, startNotifier)(JNIEnv*, jclass) { startSharedChangeNotifier(); }

TEST_EXPORT(void, setDataDir)(JNIEnv* env, jclass, jstring dataDir)
{
    engine::FileUtils::shared().setWritablePath(host::jni::toUtf8String(env, dataDir));
}

TEST_EXPORT(jstring, mainPuzzleId)(JNIEnv* env, jclass)
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    // Java gets null both when there is no main puzzle and when the puzzle has no id.
    engine::String* id = puzzle ? puzzle->getCafID() : nullptr;
    return id ? host::jni::newJavaString(env, id->str()) : nullptr;
}

TEST_EXPORT(void, setCell)(JNIEnv*, jclass, jint index, jint value)
{
    engine::AutoreleasePool pool;
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle ? puzzle->getBoard() : nullptr;
    // Without a puzzle or a board the call does nothing and reports nothing, so a test has to load
    // a puzzle first.
    if (!board)
        return;
    // The change is made inside a history group, and the group must be closed again before the
    // next one is opened.
    board->startHistoryGroup();
    board->setCellCurrent(index, value, true, nullptr);
    board->endHistoryGroup();
}

TEST_EXPORT(void, postNotification)(JNIEnv* env, jclass, jstring name)
{
    // The pool releases what is autoreleased during the notification when this call returns to
    // Java.
    engine::AutoreleasePool pool;
    engine::NotificationCenter::shared().postNotification(host::jni::toUtf8String(env, name));
}

TEST_EXPORT(jstring, familyName)(JNIEnv* env, jclass)
{
    return host::jni::newJavaString(env, QVAppUtils::getFamilyName()->str());
}

TEST_EXPORT(jboolean, isDeviceTablet)(JNIEnv*, jclass) { return QVAppUtils::isDeviceTablet() ? JNI_TRUE : JNI_FALSE; }

TEST_EXPORT(jfloat, deviceDensity)(JNIEnv*, jclass) { return QVAppUtils::getDeviceDensity(); }

// Java gets whole numbers here: a fraction in the width or height is cut off, not rounded.
TEST_EXPORT(jint, deviceWidth)(JNIEnv*, jclass) { return static_cast<jint>(QVAppUtils::getDeviceSize().width); }

TEST_EXPORT(jint, deviceHeight)(JNIEnv*, jclass) { return static_cast<jint>(QVAppUtils::getDeviceSize().height); }

TEST_EXPORT(jint, deviceOrientation)(JNIEnv*, jclass) { return getDeviceOrientation(); }

TEST_EXPORT(void, alertCursorTip)(JNIEnv*, jclass) { alertCursorTipJNI(); }

TEST_EXPORT(void, toast)(JNIEnv* env, jclass, jstring text)
{
    // The string made from the Java text is autoreleased, so the pool has to be open before it and
    // lasts until the toast call is done.
    engine::AutoreleasePool pool;
    QVAppUtils::toastMessage(engine::String::create(host::jni::toUtf8String(env, text)));
}

// Asks the host for a star bitmap; answers the receiver's first pixel bytes
// (after the callback's rotation), or null when nothing arrived.
TEST_EXPORT(jintArray, starBitmap)(JNIEnv* env, jclass, jint width, jint height)
{
    NativeBitmapReceiver& receiver = NativeBitmapReceiver::shared();
    // Pixels from an earlier request would make hasPixels true even if the host sent nothing this
    // time.
    receiver.clearPixels();
    // The pixels are looked for as soon as the request returns, so the host has to deliver them
    // during the call. A bitmap of another size counts as not arrived.
    if (!receiver.getBitmapFromJavaStar(width, height, engine::Color4F{0.25f, 0.5f, 0.75f, 1.0f}) ||
        !receiver.hasPixels() || receiver.getWidth() != width || receiver.getHeight() != height)
        return nullptr;
    const std::vector<std::uint8_t>& pixels = receiver.getPixels();
    // The bytes are unsigned and are widened to jint, so Java sees 0 to 255 and not the negative
    // values of its own byte type.
    jint first[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    jintArray result = env->NewIntArray(4);
    // NewIntArray gives null when memory runs out and leaves an exception pending, which Java sees
    // on return.
    if (result)
        env->SetIntArrayRegion(result, 0, 4, first);
    receiver.clearPixels();
    return result;
}

// --- GL: a headless EGL context made current on the calling thread, as the
// phone's GL thread has one, and what the library drew into it.

#include "app/HostRenderer.h"
#include "engine/base/Clock.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/HeadlessGLContext.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

namespace {
// The holder is never destroyed, so a context still open at exit is not torn down among the static
// objects; destroyGLContext is the way to release it.
std::unique_ptr<engine::gl::HeadlessGLContext>& testContext()
{
    static auto* context = new std::unique_ptr<engine::gl::HeadlessGLContext>();
    return *context;
}
// Empty until useManualClock has been called.
std::unique_ptr<engine::ManualClock>& testClock()
{
    static auto* clock = new std::unique_ptr<engine::ManualClock>();
    return *clock;
}
} // namespace

// Null means success; otherwise the string says why no context could be made. The context is
// current only on the calling thread, so the calls that draw and read must come from that thread
// too.
TEST_EXPORT(jstring, makeGLContextCurrent)(JNIEnv* env, jclass, jint width, jint height)
{
    std::string why;
    testContext() = engine::gl::HeadlessGLContext::create(width, height, &why);
    return testContext() ? nullptr : host::jni::newJavaString(env, why);
}

TEST_EXPORT(void, destroyGLContext)(JNIEnv*, jclass) { testContext().reset(); }

TEST_EXPORT(jboolean, isRendererGL)(JNIEnv*, jclass) { return isHostRendererGL() ? JNI_TRUE : JNI_FALSE; }

TEST_EXPORT(jint, frameDrawCalls)(JNIEnv*, jclass) { return getHostRendererFrameDrawCalls(); }

TEST_EXPORT(jint, glErrorCount)(JNIEnv*, jclass) { return engine::gl::getErrorCount(); }

TEST_EXPORT(jbyteArray, framePixels)(JNIEnv* env, jclass)
{
    // Without a context there is nothing to read from, and Java gets null.
    if (!testContext())
        return nullptr;
    int width = testContext()->getWidth(), height = testContext()->getHeight();
    // The cast comes first so that the whole product is computed in size_t. Each pixel takes four
    // bytes.
    std::vector<jbyte> pixels(static_cast<std::size_t>(width) * height * 4);
    // Drawing may have left another framebuffer bound; 0 is the default one, which holds the
    // finished picture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An alignment of 1 lets the rows follow each other without gaps, as the size of the buffer
    // assumes. With 8, a row of three pixels would take 16 bytes and not 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL puts the bottom row first, so the caller has to count rows from below. A channel value of
    // 255 arrives in Java as the signed byte -1.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    jbyteArray array = env->NewByteArray(static_cast<jsize>(pixels.size()));
    if (array)
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(pixels.size()), pixels.data());
    return array;
}

// Frames then see only the time the test gives them: the picture after a
// number of frames does not depend on the machine's speed.
TEST_EXPORT(void, useManualClock)(JNIEnv*, jclass) { testClock() = std::make_unique<engine::ManualClock>(); }

// The time is in seconds and is added to the manual clock; before useManualClock the call has no
// effect.
TEST_EXPORT(void, advanceClock)(JNIEnv*, jclass, jdouble seconds)
{
    if (testClock())
        testClock()->advance(seconds);
}
