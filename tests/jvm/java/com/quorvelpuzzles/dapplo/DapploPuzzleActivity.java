package com.quorvelpuzzles.dapplo;

import com.quorvelpuzzles.generic.GenPuzzleActivity;

// The product's puzzle screen: the two smart-fill native methods.
public class DapploPuzzleActivity extends GenPuzzleActivity {
    public static native boolean nativeIsSmartFill();
    public static native void nativeSmartFill();
}
