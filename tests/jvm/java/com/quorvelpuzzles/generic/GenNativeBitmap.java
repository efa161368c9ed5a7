package com.quorvelpuzzles.generic;

import com.quorvelpuzzles.test.HostCalls;

// The host's bitmap drawing, reduced to one shape: the star "drawing" fills
// every pixel with the bytes 10, 20, 30, 40 and hands them back before it
// returns, as the real host does.
public class GenNativeBitmap {
    public static native void nativeInitBitmapDC(int width, int height, byte[] pixels);

    public static void createStarBitmapFillStroke(int width, int height, float a, float r, float g, float b) {
        HostCalls.record("GenNativeBitmap.createStarBitmapFillStroke(" + width + ", " + height + ", " + a + ", " + r
                         + ", " + g + ", " + b + ")");
        byte[] pixels = new byte[width * height * 4];
        for (int i = 0; i < pixels.length; i += 4) {
            pixels[i] = 10;
            pixels[i + 1] = 20;
            pixels[i + 2] = 30;
            pixels[i + 3] = 40;
        }
        nativeInitBitmapDC(width, height, pixels);
    }
}
