package com.quorvelpuzzles.test;

import static com.quorvelpuzzles.test.Checks.check;
import static com.quorvelpuzzles.test.Checks.checkCalls;
import static com.quorvelpuzzles.test.Checks.checkEquals;

import com.quorvelpuzzles.generic.GenPuzzleActivity;
import java.util.List;

// Loads the test variant of the library (the production exports plus
// NativeTestSupport) and checks the bridge in both directions: host methods
// found, called with their arguments and results converted, missing ones
// logged and skipped, exceptions cleared and logged, change codes delivered.
public final class HostBridgeTest {
    private static final String UTILS = "com/quorvelpuzzles/generic/GenAppUtils";
    private static final String ACTIVITY = "com/quorvelpuzzles/generic/GenPuzzleActivity";

    public static void main(String[] args) {
        System.loadLibrary("dapplo_test");
        NativeTestSupport.captureLog();

        checkEquals(0x00010004, NativeTestSupport.jniVersion(), "the load hook answers JNI 1.4");

        checkEquals("dapplo", NativeTestSupport.familyName(), "the family name comes from the host");
        checkEquals("dapplo", NativeTestSupport.familyName(), "and is asked for once");
        checkCalls(List.of("GenAppUtils.getFamilyName()"), "getFamilyName was called once");

        check(NativeTestSupport.isDeviceTablet(), "a boolean result arrives");
        checkEquals(1080, NativeTestSupport.deviceWidth(), "a point result: the shorter side is the width");
        checkEquals(1920, NativeTestSupport.deviceHeight(), "a point result: the longer side is the height");
        checkCalls(List.of("GenAppUtils.isDeviceTablet()", "GenAppUtils.getDeviceSize()"),
                   "the device facts were asked for");

        checkEquals(2.0f, NativeTestSupport.deviceDensity(), "a missing host method gives the default density");
        checkEquals("E/dapplo: " + UTILS + "/getDeviceDensity() not found\n", NativeTestSupport.takeLog(),
                    "a missing host method is logged");
        checkCalls(List.of(), "a missing host method is skipped");

        NativeTestSupport.toast("grüße ✓ \uD83D\uDE00");
        checkCalls(List.of("GenAppUtils.toastMessage(grüße ✓ \uD83D\uDE00)"), "a string argument arrives intact");
        NativeTestSupport.toast("throw");
        checkCalls(List.of("GenAppUtils.toastMessage(throw)"), "a throwing host method was called");
        checkEquals("E/dapplo: " + UTILS + "/toastMessage() threw java.lang.UnsupportedOperationException: toast refused\n",
                    NativeTestSupport.takeLog(), "its exception is cleared and logged");

        GenPuzzleActivity.deviceOrientation = 3;
        checkEquals(3, NativeTestSupport.deviceOrientation(), "an int result arrives");
        GenPuzzleActivity.deviceOrientation = -1;
        checkEquals(-1, NativeTestSupport.deviceOrientation(), "a thrown exception answers the neutral value");
        check(NativeTestSupport.takeLog().contains(ACTIVITY + "/getNativeDeviceOrientation() threw java.lang.IllegalStateException"),
              "and is logged");
        NativeTestSupport.alertCursorTip();
        checkCalls(List.of("GenPuzzleActivity.getNativeDeviceOrientation()", "GenPuzzleActivity.getNativeDeviceOrientation()",
                           "GenPuzzleActivity.onNativeAlertCursorTip()"),
                   "the calls after an exception go through");

        // Before any puzzle, guarded methods answer their neutral values.
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");
        checkEquals(-1, GenPuzzleActivity.nativeGetErrorsCount(), "no puzzle: nativeGetErrorsCount");
        checkEquals(0L, GenPuzzleActivity.nativeGetPlayTime(), "no puzzle: nativeGetPlayTime");
        check(!GenPuzzleActivity.nativeHasUndo(), "no puzzle: nativeHasUndo is false");

        checkEquals("", NativeTestSupport.takeLog(), "nothing else was logged");
        Checks.finish();
    }
}
