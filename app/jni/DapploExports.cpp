// The Dapplo family's part of the library the phone loads: the family is
// registered as the library is loaded, before the host can make the first
// surface (and with it the controller), and its activity's own native
// methods, guarded as the generic ones are (NativeExports.cpp).

#include "app/NativeInterface.h"
#include "app/jni/ExportGuard.h"
#include "family/QVDapploFamily.h"

#include <jni.h>

#define DAPPLO_EXPORT extern "C" JNIEXPORT

namespace {
// Runs when the library is loaded: every object of this folder is linked
// into it.
[[maybe_unused]] const bool dapploRegistered = [] {
    registerFamily(dapploFamily());
    return true;
}();
} // namespace

// com.quorvelpuzzles.dapplo.DapploPuzzleActivity

DAPPLO_EXPORT jboolean JNICALL Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeIsSmartFill(JNIEnv*, jobject)
{
    return callGuarded("nativeIsSmartFill", jboolean(JNI_FALSE),
                       [] { return nativeIsSmartFill() ? jboolean(JNI_TRUE) : jboolean(JNI_FALSE); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_dapplo_DapploPuzzleActivity_nativeSmartFill(JNIEnv*, jobject)
{
    callGuarded("nativeSmartFill", [] { nativeSmartFill(); });
}
