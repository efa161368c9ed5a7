package com.quorvelpuzzles.test;

import static com.quorvelpuzzles.test.Checks.check;
import static com.quorvelpuzzles.test.Checks.checkCalls;
import static com.quorvelpuzzles.test.Checks.checkEquals;

import com.quorvelpuzzles.generic.GenPuzzleActivity;
import com.quorvelpuzzles.generic.GenRenderer;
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
        NativeTestSupport.setDataDir(data.toString() + "/");
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");
        GenRenderer.nativeOnSurfaceCreated(480, 800);
        checkEquals("jvmx0001", NativeTestSupport.mainPuzzleId(), "the first surface creation opens the requested puzzle");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(0)"), "and reports code 0");
        checkOnlyMissingDensityLogged("the board view asks for the density, which this host lacks");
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
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(3)", "GenPuzzleActivity.onNativePuzzleChanged(3)"),
                   "restarting reports code 3, and 3 again when the board view clears the board on \"restart\"");
        check(GenPuzzleActivity.nativeIsCleared(), "the board is cleared again");
        NativeTestSupport.setCell(1, 1);
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(1)"), "a move after the restart reports code 1");

        // The context is lost and the surface made again: the board view
        // reloads and says so (code 5), the host refreshes (code 0), and
        // the document with its move is the same.
        GenRenderer.nativeOnSurfaceCreated(480, 800);
        checkEquals("jvmx0001", NativeTestSupport.mainPuzzleId(), "a second surface creation keeps the puzzle");
        check(GenPuzzleActivity.nativeHasUndo(), "and its move");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(5)", "GenPuzzleActivity.onNativePuzzleChanged(0)"),
                   "and reports codes 5 and 0");

        GenRenderer.nativeOnSurfaceRotated(800, 480);
        GenPuzzleActivity.deviceOrientation = 0;
        checkEquals(1, NativeTestSupport.deviceOrientation(), "on the surface turned to 800 by 480, 0 turns into 1");
        checkCalls(List.of("GenPuzzleActivity.getNativeDeviceOrientation()"), "a rotation reports nothing itself");

        // The renderer's first frame sets the board view up (code 5); a
        // finger that goes down and is cancelled changes nothing; the
        // background writes the save, the undo history and the view state.
        GenRenderer.nativeRender();
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(5)"), "the first frame sets the board view up: code 5");
        GenRenderer.nativeTouchBegan(1, 400, 240);
        GenRenderer.nativeTouchMoved(1, 401, 241);
        GenRenderer.nativeTouchCancelled(1, 401, 241);
        GenRenderer.nativeTouchBegan(2, Float.NaN, 240);
        GenRenderer.nativeTouchEnded(2, 400, Float.POSITIVE_INFINITY);
        GenRenderer.nativeRender();
        checkCalls(List.of(), "a cancelled finger and locations that are no numbers change nothing");
        GenRenderer.nativeOnPause();
        for (String file : List.of("save.xml", "queue.xml", "gui.xml"))
            check(Files.exists(directory.resolve(file)), "the background writes " + file);
        GenRenderer.nativeOnResume();
        check(GenPuzzleActivity.nativeHasUndo(), "coming back keeps the move");

        // The host asks for a puzzle that is not installed: the surface
        // creation opens it anyway (its board is empty) and logs the
        // missing file.
        GenPuzzleActivity.nativeSetPuzzle("jvmx0002");
        GenRenderer.nativeOnSurfaceCreated(800, 480);
        checkEquals("jvmx0002", NativeTestSupport.mainPuzzleId(), "a changed identifier opens the new puzzle");
        checkCalls(List.of("GenPuzzleActivity.onNativePuzzleChanged(5)", "GenPuzzleActivity.onNativePuzzleChanged(0)"),
                   "the old view reloads before the new puzzle loads, then code 0");
        check(NativeTestSupport.takeLog().contains("File not found " + directory.getParent().resolve("jvmx0002/caf.xml")),
              "the missing puzzle file is logged");

        try (Stream<Path> paths = Files.walk(data)) {
            paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
    }

    // Everything logged since the last take is the one line of the missing
    // density method (the board views ask for it when they are made), and
    // on the first surface the line that says frames go to a software
    // canvas (this JVM has no GL context current).
    private static void checkOnlyMissingDensityLogged(String fact) {
        String log = NativeTestSupport.takeLog();
        String line = "E/dapplo: " + UTILS + "/getDeviceDensity() not found";
        String noContext = "I/dapplo: onSurfaceCreated: no GL context is current; drawing into a software canvas";
        boolean only = true;
        for (String logged : log.split("\n", -1))
            only &= logged.isEmpty() || logged.equals(line) || logged.equals(noContext);
        check(only, fact + (only ? "" : " (logged: " + log + ")"));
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
