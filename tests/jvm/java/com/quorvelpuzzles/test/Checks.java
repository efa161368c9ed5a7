package com.quorvelpuzzles.test;

import java.util.List;

// A tiny assertion helper: every failed check is printed, and the driver's
// exit status is the number of failures (capped), so CTest sees them.
public final class Checks {
    private static int failures = 0;

    private Checks() {}

    public static void check(boolean condition, String fact) {
        if (condition) {
            System.out.println("ok   " + fact);
        } else {
            failures++;
            System.out.println("FAIL " + fact);
        }
    }

    public static void checkEquals(Object expected, Object actual, String fact) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        check(same, fact + (same ? "" : " (expected " + expected + ", got " + actual + ")"));
    }

    public static void checkCalls(List<String> expected, String fact) {
        checkEquals(expected, HostCalls.take(), fact);
    }

    public static void finish() {
        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(Math.min(failures, 100));
    }
}
