package com.quorvelpuzzles.test;

import java.util.ArrayList;
import java.util.List;

// Every static host method of the test host records its call here, as
// "Class.method(arguments)", so the driver can check what the core called.
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    // The calls recorded since the last take, oldest first.
    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
