// The host renderer's entry points: the surface (app/Surface.h), and its
// frames, pause, resume and touches (app/RendererEvents.h).
//
// Their native symbol names follow the host's renderer class, which is the
// host's to name. Ours is com.quorvelpuzzles.generic.GenRenderer, beside the
// generic puzzle screen and utilities, with
//   native void nativeOnSurfaceCreated(int width, int height);  // (II)V
//   native void nativeOnSurfaceRotated(int width, int height);  // (II)V
// called on the rendering thread from its surface-created and
// surface-changed callbacks, with the surface size in pixels;
//   native void nativeRender();                                  // ()V
// from its draw-frame callback;
//   native void nativeOnPause();                                 // ()V
//   native void nativeOnResume();                                // ()V
// when the application goes to the background and comes back (queued to
// the rendering thread);
//   native void nativeTouchBegan(int id, float x, float y);      // (IFF)V
//   native void nativeTouchMoved(int id, float x, float y);      // (IFF)V
//   native void nativeTouchEnded(int id, float x, float y);      // (IFF)V
//   native void nativeTouchCancelled(int id, float x, float y);  // (IFF)V
// for each finger event of its view, in pixels from the top-left corner
// (queued to the rendering thread). As with the other exports, the
// receiver is never used, so the methods may be static or not.
//
// Like every export, each runs under callGuarded: inside an autorelease pool
// of its own, and only on the engine's thread, which the first surface
// creation records.
//
// The surface entry points choose the renderer first (app/HostRenderer.h):
// GL ES 2 when the host's GL context is current on the calling thread, a
// software canvas otherwise.

#include "app/EngineThread.h"
#include "app/HostRenderer.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "app/jni/ExportGuard.h"

#include <jni.h>

#define DAPPLO_EXPORT extern "C" JNIEXPORT

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceCreated(JNIEnv*, jobject,
                                                                                             jint width, jint height)
{
    recordEngineThread();
    callGuarded("nativeOnSurfaceCreated", [&] {
        prepareRendererForSurface(width, height);
        onSurfaceCreated(width, height);
    });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnSurfaceRotated(JNIEnv*, jobject,
                                                                                             jint width, jint height)
{
    callGuarded("nativeOnSurfaceRotated", [&] {
        onSurfaceRotated(width, height);
        resizeRendererForSurface(width, height);
    });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeRender(JNIEnv*, jobject)
{
    callGuarded("nativeRender", [&] { onRendererDrawFrame(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnPause(JNIEnv*, jobject)
{
    callGuarded("nativeOnPause", [&] { onRendererPause(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeOnResume(JNIEnv*, jobject)
{
    callGuarded("nativeOnResume", [&] { onRendererResume(); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeTouchBegan(JNIEnv*, jobject, jint id,
                                                                                       jfloat x, jfloat y)
{
    callGuarded("nativeTouchBegan", [&] { onRendererTouchBegan(id, x, y); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeTouchMoved(JNIEnv*, jobject, jint id,
                                                                                       jfloat x, jfloat y)
{
    callGuarded("nativeTouchMoved", [&] { onRendererTouchMoved(id, x, y); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeTouchEnded(JNIEnv*, jobject, jint id,
                                                                                       jfloat x, jfloat y)
{
    callGuarded("nativeTouchEnded", [&] { onRendererTouchEnded(id, x, y); });
}

DAPPLO_EXPORT void JNICALL Java_com_quorvelpuzzles_generic_GenRenderer_nativeTouchCancelled(JNIEnv*, jobject, jint id,
                                                                                           jfloat x, jfloat y)
{
    callGuarded("nativeTouchCancelled", [&] { onRendererTouchCancelled(id, x, y); });
}
