package com.quorvelpuzzles.generic;

// The host's renderer: its surface-created and surface-changed callbacks
// hand the surface size in pixels to the core; its draw-frame callback
// steps a frame; the application's pause and resume, and the view's finger
// events (pixels from the top-left corner), are queued to it.
public class GenRenderer {
    public static native void nativeOnSurfaceCreated(int width, int height);
    public static native void nativeOnSurfaceRotated(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
}
