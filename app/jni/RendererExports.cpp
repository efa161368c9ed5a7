// The host renderer's two entry points (app/Surface.h).
//
// Their native symbol names follow the host's renderer class, which is the
// host's to name. Ours is com.quorvelpuzzles.generic.GenRenderer, beside the
// generic puzzle screen and utilities, with
//   native void nativeOnSurfaceCreated(int width, int height);  // (II)V
//   native void nativeOnSurfaceRotated(int width, int height);  // (II)V
// called on the rendering thread from its surface-created and
// surface-changed callbacks, with the surface size in pixels. As with the
// other exports, the receiver is never used, so the methods may be static
// or not.
//
// Each call runs inside an autorelease pool of its own: the host calls them
// outside the engine's frame step, and what the surface creation makes and
// lets go (a popped scene, the parameters of a load) is freed when it
// returns rather than at the next frame.

#include "app/Surface.h"
#include "app/jni/ExportGuard.h"
#include "engine/base/AutoreleasePool.h"

#include <jni.h>

#define DAPPLO_EXPORT extern "C" JNIEXPORT

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceCreated(JNIEnv*, jobject,
                                                                                             jint width, jint height)
{
    callGuarded("nativeOnSurfaceCreated", [&] {
        engine::AutoreleasePool pool;
        onSurfaceCreated(width, height);
    });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceRotated(JNIEnv*, jobject,
                                                                                             jint width, jint height)
{
    callGuarded("nativeOnSurfaceRotated", [&] {
        engine::AutoreleasePool pool;
        onSurfaceRotated(width, height);
    });
}
