package com.quorvelpuzzles.generic;

// The host's renderer: its surface-created and surface-changed callbacks
// hand the surface size in pixels to the core.
public class GenRenderer {
    public static native void nativeOnSurfaceCreated(int width, int height);
    public static native void nativeOnSurfaceRotated(int width, int height);
}
