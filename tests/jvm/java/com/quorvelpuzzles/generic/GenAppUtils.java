package com.quorvelpuzzles.generic;

import android.graphics.Point;
import com.quorvelpuzzles.test.HostCalls;

// Host utilities. getDeviceDensity is left out on purpose: the core must log
// the missing method and go on with its default.
public class GenAppUtils {
    public static native boolean isRuntimeArch64();

    public static String getFamilyName() {
        HostCalls.record("GenAppUtils.getFamilyName()");
        return "dapplo";
    }

    public static boolean isDeviceTablet() {
        HostCalls.record("GenAppUtils.isDeviceTablet()");
        return true;
    }

    public static Point getDeviceSize() {
        HostCalls.record("GenAppUtils.getDeviceSize()");
        return new Point(1920, 1080);
    }

    public static void toastMessage(String text) {
        HostCalls.record("GenAppUtils.toastMessage(" + text + ")");
        if (text.equals("throw"))
            throw new UnsupportedOperationException("toast refused");
    }
}
