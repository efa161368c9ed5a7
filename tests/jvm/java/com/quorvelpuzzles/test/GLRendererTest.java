package com.quorvelpuzzles.test;

import static com.quorvelpuzzles.test.Checks.check;
import static com.quorvelpuzzles.test.Checks.checkEquals;

import com.quorvelpuzzles.generic.GenPuzzleActivity;
import com.quorvelpuzzles.generic.GenRenderer;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashSet;
import java.util.Set;
import java.util.stream.Stream;

// The phone's case: the renderer entry points are called with a GL ES 2
// context current on the calling thread (here a headless EGL pbuffer), so
// the library draws with GL into it. Then the context is lost: destroyed, a
// new one made current, the surface created again; the picture is the same.
// Without EGL the test says so on one line and is skipped.
public final class GLRendererTest {
    private static final int WIDTH = 240;
    private static final int HEIGHT = 400;
    // The exit status ctest takes for a skipped test (SKIP_RETURN_CODE).
    private static final int SKIPPED = 77;

    // Frames of the engine's 40 per second, by the test's own clock.
    private static byte[] settle() {
        for (int frame = 0; frame < 80; frame++) {
            NativeTestSupport.advanceClock(0.025);
            GenRenderer.nativeRender();
        }
        return NativeTestSupport.framePixels();
    }

    private static int colourCount(byte[] pixels) {
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i + 3 < pixels.length; i += 4)
            colours.add(((pixels[i] & 0xff) << 24) | ((pixels[i + 1] & 0xff) << 16) | ((pixels[i + 2] & 0xff) << 8)
                        | (pixels[i + 3] & 0xff));
        return colours.size();
    }

    public static void main(String[] args) throws IOException {
        System.loadLibrary("dapplo_test");
        String why = NativeTestSupport.makeGLContextCurrent(WIDTH, HEIGHT);
        if (why != null) {
            // Where the run requires GL (its install step brings Mesa's EGL),
            // no context is a failure; elsewhere a skip that ctest shows.
            String required = System.getenv("DAPPLO_REQUIRE_GL");
            if (required != null && !required.isEmpty() && !required.equals("0")) {
                System.out.println("FAIL no headless GL ES 2 context (DAPPLO_REQUIRE_GL is set): " + why);
                System.exit(1);
            }
            System.out.println("SKIP: the GL renderer is not tested: " + why);
            System.exit(SKIPPED);
        }
        NativeTestSupport.captureLog();
        NativeTestSupport.useManualClock();
        Path data = Files.createTempDirectory("dapplo-jvm-gl-");
        Path directory = data.resolve("dapplo/puzzles/jvmx00/jvmx0001");
        Files.createDirectories(directory);
        Files.copy(Paths.get(args[0]), directory.resolve("caf.xml"));
        NativeTestSupport.setDataDir(data.toString() + "/");
        GenPuzzleActivity.nativeSetPuzzle("jvmx0001");

        GenRenderer.nativeOnSurfaceCreated(WIDTH, HEIGHT);
        check(NativeTestSupport.isRendererGL(), "with a GL context current the library draws with GL");
        NativeTestSupport.setCell(1, 1);
        byte[] first = settle();
        int drawCalls = NativeTestSupport.frameDrawCalls();
        check(drawCalls > 0 && drawCalls < 20, "a frame of the 3 by 3 board is a few GL draw calls (" + drawCalls + ")");
        int colours = colourCount(first);
        check(colours > 4, "the board is drawn: background, cells, grid and clues (" + colours + " colours)");
        checkEquals(0, NativeTestSupport.glErrorCount(), "no GL error after the frames");
        check(!NativeTestSupport.takeLog().contains("software canvas"), "nothing says a software canvas is used");

        NativeTestSupport.destroyGLContext();
        why = NativeTestSupport.makeGLContextCurrent(WIDTH, HEIGHT);
        check(why == null, "a new context can be made");
        GenRenderer.nativeOnSurfaceCreated(WIDTH, HEIGHT);
        check(NativeTestSupport.isRendererGL(), "after the lost context the library draws with GL again");
        byte[] second = settle();
        check(Arrays.equals(first, second), "the new context shows the same picture");
        checkEquals(0, NativeTestSupport.glErrorCount(), "no GL error in the new context");

        NativeTestSupport.destroyGLContext();
        try (Stream<Path> paths = Files.walk(data)) {
            paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
        Checks.finish();
    }
}
