package com.quorvelpuzzles.test;

// Native helpers that only the test variant of the library exports: they
// reach what the phone app reaches through entry points that do not exist
// yet (the surface creation) or only indirectly (host utilities, the log).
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

    // What the surface creation does with the requested puzzle: with `dataDir`
    // as the writable path, creates the controller when there is none, loads
    // the requested puzzle unless it is already the main puzzle, and reports
    // change code 0. True when a main puzzle exists afterwards.
    public static native boolean loadRequestedPuzzle(String dataDir);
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
}
