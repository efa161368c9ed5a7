package com.quorvelpuzzles.generic;

import com.quorvelpuzzles.test.HostCalls;

// The puzzle screen as the core sees it: its native methods, and the static
// methods the core calls back, which only record the call.
public class GenPuzzleActivity {
    public static native void nativeSetPuzzle(String puzzleId);
    public static native void nativeUndo();
    public static native void nativeRedo();
    public static native boolean nativeHasUndo();
    public static native boolean nativeHasRedo();
    public static native boolean nativeIsSolved();
    public static native boolean nativeIsCleared();
    public static native void nativeSolve();
    public static native void nativeRestart();
    public static native int nativeGetErrorsCount();
    public static native void nativeShowErrors();
    public static native int nativeGetNextMoveHintCategory();
    public static native void nativeFixErrors();
    public static native void nativeShowAssistant();
    public static native void nativeActionsShowed();
    public static native void nativeSettingsChanged();
    public static native long nativeGetPlayTime();
    public static native void nativeSetBottomInset(int inset);
    public static native int nativeGetBottomInset();

    // What getNativeDeviceOrientation answers; when it is negative the
    // method throws instead, as a broken host might.
    public static int deviceOrientation = 0;

    public static void onNativePuzzleChanged(int code) {
        HostCalls.record("GenPuzzleActivity.onNativePuzzleChanged(" + code + ")");
    }

    public static void onNativeAlertCursorTip() {
        HostCalls.record("GenPuzzleActivity.onNativeAlertCursorTip()");
    }

    public static int getNativeDeviceOrientation() {
        HostCalls.record("GenPuzzleActivity.getNativeDeviceOrientation()");
        if (deviceOrientation < 0)
            throw new IllegalStateException("no display");
        return deviceOrientation;
    }
}
