package com.quorvelpuzzles.test;

// Native helpers that only the test variant of the library exports: they
// reach what the phone app reaches only indirectly (host utilities, the log,
// the main puzzle) or what the phone gives the engine (the writable path).
public final class NativeTestSupport {
    private NativeTestSupport() {}

    // What the library's load hook answers.
    public static native int jniVersion();

    // From now on host-log lines are kept; takeLog returns them as
    // "P/tag: message" lines and forgets them.
    public static native void captureLog();
    public static native String takeLog();

    // Creates the change notifier, as the first surface creation does.
    public static native void startNotifier();
    public static native void postNotification(String name);

    // The engine's writable path (ending in '/'), where the puzzles live.
    public static native void setDataDir(String dataDir);
    // The identifier the main puzzle was opened for (also when its file is
    // missing), or null when no puzzle is open.
    public static native String mainPuzzleId();
    // The loaded board's cell `index` becomes `value`, as one move.
    public static native void setCell(int index, int value);

    public static native String familyName();
    public static native boolean isDeviceTablet();
    public static native float deviceDensity();
    public static native int deviceWidth();
    public static native int deviceHeight();
    public static native int deviceOrientation();
    public static native void alertCursorTip();
    public static native void toast(String text);
    // The first pixel's bytes of a star bitmap the host drew, or null.
    public static native int[] starBitmap(int width, int height);

    // A headless EGL context (a pbuffer of the size) made current on this
    // thread, as the phone's GL thread has one; null when made, otherwise
    // why EGL could not.
    public static native String makeGLContextCurrent(int width, int height);
    public static native void destroyGLContext();
    // Whether the library's frames go to GL, its GL draw calls of the last
    // frame, and the GL errors it saw.
    public static native boolean isRendererGL();
    public static native int frameDrawCalls();
    public static native int glErrorCount();
    // The context's pbuffer, RGBA rows from the bottom; null without one.
    public static native byte[] framePixels();
    // From now on the engine's clock moves only by advanceClock.
    public static native void useManualClock();
    public static native void advanceClock(double seconds);
}
