// The host's native methods. Each export only converts its arguments and
// calls the plain function of app/NativeInterface.h. The second parameter is
// the receiving object or class; it is never used, so the host may declare
// the methods static or not.

#include "app/NativeInterface.h"
#include "generic/view/NativeBitmapReceiver.h"
#include "host/jni/JniBackend.h"

#include <jni.h>

#include <cstdint>
#include <vector>

#define DAPPLO_EXPORT extern "C" JNIEXPORT

namespace {
jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
} // namespace

// com.quorvelpuzzles.generic.GenPuzzleActivity

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSetPuzzle(JNIEnv* env, jobject,
                                                                                            jstring puzzleId)
{
    nativeSetPuzzle(host::jni::toUtf8String(env, puzzleId));
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeUndo(JNIEnv*, jobject)
{
    nativeUndo();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeRedo(JNIEnv*, jobject)
{
    nativeRedo();
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasUndo(JNIEnv*, jobject)
{
    return toJava(nativeHasUndo());
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeHasRedo(JNIEnv*, jobject)
{
    return toJava(nativeHasRedo());
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsSolved(JNIEnv*, jobject)
{
    return toJava(nativeIsSolved());
}

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeIsCleared(JNIEnv*, jobject)
{
    return toJava(nativeIsCleared());
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSolve(JNIEnv*, jobject)
{
    nativeSolve();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeRestart(JNIEnv*, jobject)
{
    nativeRestart();
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetErrorsCount(JNIEnv*, jobject)
{
    return nativeGetErrorsCount();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeShowErrors(JNIEnv*, jobject)
{
    nativeShowErrors();
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetNextMoveHintCategory(JNIEnv*,
                                                                                                          jobject)
{
    return nativeGetNextMoveHintCategory();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeFixErrors(JNIEnv*, jobject)
{
    nativeFixErrors();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeShowAssistant(JNIEnv*, jobject)
{
    nativeShowAssistant();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeActionsShowed(JNIEnv*, jobject)
{
    nativeActionsShowed();
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSettingsChanged(JNIEnv*, jobject)
{
    nativeSettingsChanged();
}

DAPPLO_EXPORT jlong JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetPlayTime(JNIEnv*, jobject)
{
    return static_cast<jlong>(nativeGetPlayTime());
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeSetBottomInset(JNIEnv*, jobject,
                                                                                                 jint inset)
{
    nativeSetBottomInset(inset);
}

DAPPLO_EXPORT jint JNICALL Java_com_quorvelpuzzles_generic_GenPuzzleActivity_nativeGetBottomInset(JNIEnv*, jobject)
{
    return nativeGetBottomInset();
}

// com.quorvelpuzzles.dapplo.DapploPuzzleActivity

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeIsSmartFill(JNIEnv*, jobject)
{
    return toJava(nativeIsSmartFill());
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeSmartFill(JNIEnv*, jobject)
{
    nativeSmartFill();
}

// com.quorvelpuzzles.generic.GenAppUtils

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_generic_GenAppUtils_isRuntimeArch64(JNIEnv*, jclass)
{
    return toJava(isRuntimeArch64());
}

// com.quorvelpuzzles.generic.GenNativeBitmap: the host hands back the pixels
// of a shape it drew.

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenNativeBitmap_nativeInitBitmapDC(JNIEnv* env, jclass,
                                                                                             jint width, jint height,
                                                                                             jbyteArray pixels)
{
    std::vector<std::uint8_t> bytes(pixels ? static_cast<std::size_t>(env->GetArrayLength(pixels)) : 0);
    if (!bytes.empty())
        env->GetByteArrayRegion(pixels, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    nativeInitBitmapDC(width, height, bytes.data(), bytes.size());
}
