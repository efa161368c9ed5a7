package com.quorvelpuzzles.test;

import static com.quorvelpuzzles.test.Checks.check;
import static com.quorvelpuzzles.test.Checks.checkCalls;
import static com.quorvelpuzzles.test.Checks.checkEquals;

import com.quorvelpuzzles.dapplo.DapploPuzzleActivity;
import com.quorvelpuzzles.generic.GenAppUtils;
import com.quorvelpuzzles.generic.GenPuzzleActivity;
import com.quorvelpuzzles.generic.GenRenderer;
import java.util.List;

// Loads the production library, exactly as the phone app does, and calls
// every native method before any puzzle exists: each answers its neutral
// value and none calls the host.
public final class ProductionLibraryTest {
    public static void main(String[] args) {
        System.loadLibrary("dapplo");

        check(GenAppUtils.isRuntimeArch64(), "isRuntimeArch64 answers true");

        GenPuzzleActivity.nativeSetPuzzle("abcx0007");
        checkEquals(-1, GenPuzzleActivity.nativeGetErrorsCount(), "no puzzle: nativeGetErrorsCount");
        checkEquals(-1, GenPuzzleActivity.nativeGetNextMoveHintCategory(), "no puzzle: nativeGetNextMoveHintCategory");
        checkEquals(0L, GenPuzzleActivity.nativeGetPlayTime(), "no puzzle: nativeGetPlayTime");
        checkEquals(0, GenPuzzleActivity.nativeGetBottomInset(), "no puzzle: nativeGetBottomInset");
        check(!GenPuzzleActivity.nativeHasUndo(), "no puzzle: nativeHasUndo is false");
        check(!GenPuzzleActivity.nativeHasRedo(), "no puzzle: nativeHasRedo is false");
        check(!GenPuzzleActivity.nativeIsSolved(), "no puzzle: nativeIsSolved is false");
        check(!GenPuzzleActivity.nativeIsCleared(), "no puzzle: nativeIsCleared is false");
        check(!DapploPuzzleActivity.nativeIsSmartFill(), "no puzzle: nativeIsSmartFill is false");

        // Without a board view nobody acts on these; they must simply return.
        GenPuzzleActivity.nativeUndo();
        GenPuzzleActivity.nativeRedo();
        GenPuzzleActivity.nativeSolve();
        GenPuzzleActivity.nativeRestart();
        GenPuzzleActivity.nativeShowErrors();
        GenPuzzleActivity.nativeFixErrors();
        GenPuzzleActivity.nativeShowAssistant();
        GenPuzzleActivity.nativeActionsShowed();
        GenPuzzleActivity.nativeSettingsChanged();
        GenPuzzleActivity.nativeSetBottomInset(48);
        DapploPuzzleActivity.nativeSmartFill();
        // The renderer's entry points bind; a size change before any surface
        // only sets the engine's frame (no scene to lay out yet), and
        // frames, pause, resume and touches before it do nothing.
        GenRenderer.nativeOnSurfaceRotated(480, 800);
        GenRenderer.nativeRender();
        GenRenderer.nativeOnPause();
        GenRenderer.nativeOnResume();
        GenRenderer.nativeTouchBegan(1, 10, 10);
        GenRenderer.nativeTouchMoved(1, 20, 20);
        GenRenderer.nativeTouchEnded(1, 20, 20);
        GenRenderer.nativeTouchCancelled(1, 20, 20);
        checkCalls(List.of(), "no native method called the host");

        Checks.finish();
    }
}
