// The host's native methods. Each export only converts its arguments and
// calls the plain function of app/NativeInterface.h, under callGuarded: no
// C++ exception unwinds into the Java frames, a call made off the engine's
// thread answers its neutral value untouched, and what a call autoreleases
// goes when it returns, as for the renderer's exports. The second parameter
// is the receiving object or class; it is never used, so the host may
// declare the methods static or not.

#include "app/NativeInterface.h"
#include "app/jni/ExportGuard.h"
#include "generic/view/NativeBitmapReceiver.h"
#include "host/jni/JniBackend.h"

#include <jni.h>

#include <cstdint>
#include <vector>

// C linkage keeps the names unmangled and JNIEXPORT keeps them visible, because the virtual
// machine finds each function by its name: Java_, then package, class and method joined by
// underscores. Renaming a method or moving its class on the Java side needs the same change here.
#define DAPPLO_EXPORT extern "C" JNIEXPORT

namespace {
// Gives the lambdas below the exact JNI type, as the two constants are plain integers.
jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
} // namespace

// com.quorvelpuzzles.generic.GenPuzzleActivity

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSetPuzzle(JNIEnv* env, jobject,
                                                                                            jstring puzzleId)
{
    // The string is converted inside the guarded body, so a call from a wrong thread is refused
    // before the conversion, and an exception thrown by it is caught as well. Capturing by
    // reference is fine because the body runs before callGuarded returns.
    callGuarded("nativeSetPuzzle", [&] { nativeSetPuzzle(host::jni::toUtf8String(env, puzzleId)); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(JNIEnv*, jobject)
{
    // Uses the overload without a neutral value: a refused or failed call simply returns, and the
    // host gets no sign of it.
    callGuarded("nativeUndo", [] { nativeUndo(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeRedo(JNIEnv*, jobject)
{
    callGuarded("nativeRedo", [] { nativeRedo(); });
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasUndo(JNIEnv*, jobject)
{
    // The neutral value fixes the template's result type, hence the cast; a bare JNI_FALSE would
    // make it int. The host learns through change code 1 that this answer may differ from before.
    return callGuarded("nativeHasUndo", jboolean(JNI_FALSE), [] { return toJava(nativeHasUndo()); });
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasRedo(JNIEnv*, jobject)
{
    return callGuarded("nativeHasRedo", jboolean(JNI_FALSE), [] { return toJava(nativeHasRedo()); });
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsSolved(JNIEnv*, jobject)
{
    // False stands both for an unsolved board and for a call that was refused or failed.
    return callGuarded("nativeIsSolved", jboolean(JNI_FALSE), [] { return toJava(nativeIsSolved()); });
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsCleared(JNIEnv*, jobject)
{
    return callGuarded("nativeIsCleared", jboolean(JNI_FALSE), [] { return toJava(nativeIsCleared()); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSolve(JNIEnv*, jobject)
{
    // Returns nothing to the host; a solved board is reported separately, as change code 2 from
    // QVChangeNotifier.
    callGuarded("nativeSolve", [] { nativeSolve(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeRestart(JNIEnv*, jobject)
{
    callGuarded("nativeRestart", [] { nativeRestart(); });
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(JNIEnv*, jobject)
{
    // The neutral value is -1 and not 0, so a refused or failed call cannot be mistaken for a
    // board with zero errors.
    return callGuarded("nativeGetErrorsCount", jint(-1), [] { return nativeGetErrorsCount(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeShowErrors(JNIEnv*, jobject)
{
    callGuarded("nativeShowErrors", [] { nativeShowErrors(); });
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetNextMoveHintCategory(JNIEnv*,
                                                                                                          jobject)
{
    // Neutral is -1 here too, so a 0 reaches the host only when the core itself answers 0.
    return callGuarded("nativeGetNextMoveHintCategory", jint(-1), [] { return nativeGetNextMoveHintCategory(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeFixErrors(JNIEnv*, jobject)
{
    callGuarded("nativeFixErrors", [] { nativeFixErrors(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeShowAssistant(JNIEnv*, jobject)
{
    callGuarded("nativeShowAssistant", [] { nativeShowAssistant(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeActionsShowed(JNIEnv*, jobject)
{
    callGuarded("nativeActionsShowed", [] { nativeActionsShowed(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSettingsChanged(JNIEnv*, jobject)
{
    callGuarded("nativeSettingsChanged", [] { nativeSettingsChanged(); });
}

DAPPLO_EXPORT jlong JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetPlayTime(JNIEnv*, jobject)
{
    // Cast to the 64-bit type that Java's long expects. A refused or failed call reads as no time
    // played.
    return callGuarded("nativeGetPlayTime", jlong(0), [] { return static_cast<jlong>(nativeGetPlayTime()); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSetBottomInset(JNIEnv*, jobject,
                                                                                                 jint inset)
{
    // The inset is handed on as it comes, negative values included; no range is checked at this
    // level.
    callGuarded("nativeSetBottomInset", [&] { nativeSetBottomInset(inset); });
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetBottomInset(JNIEnv*, jobject)
{
    return callGuarded("nativeGetBottomInset", jint(0), [] { return nativeGetBottomInset(); });
}

// com.quorvelpuzzles.generic.GenAppUtils

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenAppUtils_isRuntimeArch64(JNIEnv*, jclass)
{
    // The one boolean export here whose neutral value is true: a refused or failed call reports a
    // 64-bit runtime.
    return callGuarded("isRuntimeArch64", jboolean(JNI_TRUE), [] { return toJava(isRuntimeArch64()); });
}

// com.quorvelpuzzles.generic.GenNativeBitmap: the host hands back the pixels
// of a shape it drew.

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenNativeBitmap_nativeInitBitmapDC(JNIEnv* env, jclass,
                                                                                             jint width, jint height,
                                                                                             jbyteArray pixels)
{
    callGuarded("nativeInitBitmapDC", [&] {
        // A null array gives an empty buffer, because GetArrayLength must not be called on null.
        std::vector<std::uint8_t> bytes(pixels ? static_cast<std::size_t>(env->GetArrayLength(pixels)) : 0);
        // With nothing to copy the call is skipped, which also keeps a null array away from it.
        // The region call copies, so no Java array stays pinned or has to be released. Java bytes
        // are signed and the buffer is unsigned, but the bits are kept: -1 arrives as 255.
        if (!bytes.empty())
            env->GetByteArrayRegion(pixels, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<jbyte*>(bytes.data()));
        // The buffer dies when this body ends, so its pointer is valid only during the call. The
        // length goes along because width and height are separate arguments from the host and do
        // not tell how many bytes arrived.
        nativeInitBitmapDC(width, height, bytes.data(), bytes.size());
    });
}
