package com.quorvelpuzzles.test;

import static com.quorvelpuzzles.test.Checks.check;
import static com.quorvelpuzzles.test.Checks.checkCalls;
import static com.quorvelpuzzles.test.Checks.checkEquals;

import com.quorvelpuzzles.generic.GenPuzzleActivity;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

// Loads the test variant of the library (the production exports plus
// NativeTestSupport) and checks the bridge in both directions: host methods
// found, called with their arguments and results converted, missing ones
// logged and skipped, exceptions cleared and logged, change codes delivered.
public final class HostBridgeTest {
    private static final String UTILS = "com/quorvelpuzzles/generic/GenAppUtils";
    private static final String ACTIVITY = "com/quorvelpuzzles/generic/GenPuzzleActivity";

    // The 3 by 3 test puzzle (its solution paints cells 0, 3 and 4), opened
    // from a fresh data directory.
    private static void puzzleChecks(String puzzleFile) throws IOException {
        Path data = Files.createTempDirectory("dapplo-jvm-");
        Path directory = data.resolve("dapplo/puzzles/jvmx00/jvmx0001");
        Files.createDirectories(directory);
        Files.copy(Paths.get(puzzleFile), directory.resolve("caf.xml"));
        String dataDir = data.toString() + "/";
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");
        check(NativeTestSupport.loadRequestedPuzzle(dataDir), "the requested puzzle loads");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(0)"), "a load reports code 0");
        GenPuzzleActivity.deviceOrientation = 3;
        checkEquals(0, NativeTestSupport.deviceOrientation(), "on the upright 480 by 800 surface, 3 turns into 0");
        GenPuzzleActivity.deviceOrientation = 0;
        checkEquals(0, NativeTestSupport.deviceOrientation(), "and 0 stays 0");
        checkCalls(List.of("GenPuzzleActivity.getNativeDeviceOrientation()",
                           "GenPuzzleActivity.getNativeDeviceOrientation()"),
                   "the host was asked each time");
        checkEquals(0, GenPuzzleActivity.nativeGetErrorsCount(), "a fresh puzzle has no errors");
        check(GenPuzzleActivity.nativeIsCleared(), "a fresh puzzle is cleared");

        NativeTestSupport.setCell(1, 1);
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(1)"), "the first move reports code 1");
        check(GenPuzzleActivity.nativeHasUndo(), "the move can be undone");
        checkEquals(1, GenPuzzleActivity.nativeGetErrorsCount(), "the wrong cell counts");
        NativeTestSupport.setCell(0, 1);
        checkCalls(List.of(), "a move that leaves undo and redo as they were reports nothing");

        GenPuzzleActivity.nativeSetPuzzle("jvmx0002");
        checkEquals(-1, GenPuzzleActivity.nativeGetErrorsCount(), "another requested puzzle fails the guard");
        checkEquals(0L, GenPuzzleActivity.nativeGetPlayTime(), "and its play time is 0");
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");

        GenPuzzleActivity.nativeSolve();
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(2)"), "solving reports code 2");
        check(GenPuzzleActivity.nativeIsSolved(), "the board is solved");
        checkEquals(0L, GenPuzzleActivity.nativeGetPlayTime(), "a shown solution keeps a play time of 0");
        GenPuzzleActivity.nativeRestart();
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(3)"), "restarting reports code 3");
        check(GenPuzzleActivity.nativeIsCleared(), "the board is cleared again");
        check(NativeTestSupport.loadRequestedPuzzle(dataDir), "a second surface creation keeps the puzzle");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(0)"), "and reports code 0");

        try (Stream<Path> paths = Files.walk(data)) {
            paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
    }

    private static List<Integer> toList(int[] values) {
        if (values == null)
            return null;
        List<Integer> list = new java.util.ArrayList<>();
        for (int value : values)
            list.add(value);
        return list;
    }

    public static void main(String[] args) throws IOException {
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

        checkEquals(List.of(40, 10, 20, 30), toList(NativeTestSupport.starBitmap(3, 2)),
                    "the host's bitmap arrives through nativeInitBitmapDC, each word rotated");
        checkCalls(List.of("GenNativeBitmap.createStarBitmapFillStroke(3, 2, 1.0, 0.25, 0.5, 0.75)"),
                   "the colour goes to the host alpha first");

        // Before any puzzle, guarded methods answer their neutral values.
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");
        checkEquals(-1, GenPuzzleActivity.nativeGetErrorsCount(), "no puzzle: nativeGetErrorsCount");
        checkEquals(0L, GenPuzzleActivity.nativeGetPlayTime(), "no puzzle: nativeGetPlayTime");
        check(!GenPuzzleActivity.nativeHasUndo(), "no puzzle: nativeHasUndo is false");

        // Solve and clear reach the host whether or not a puzzle is open.
        NativeTestSupport.startNotifier();
        NativeTestSupport.postNotification("modelboard_solved");
        NativeTestSupport.postNotification("modelboard_cleared");
        NativeTestSupport.postNotification("modelboard_cellChanged");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(2)", "GenPuzzleActivity.onNativePuzzleChanged(3)"),
                   "change codes 2 and 3 reach the host; a cell change without a puzzle sends nothing");

        if (args.length > 0)
            puzzleChecks(args[0]);

        checkEquals("", NativeTestSupport.takeLog(), "nothing else was logged");
        Checks.finish();
    }
}
