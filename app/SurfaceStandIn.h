#pragma once

// What the host's surface creation does to bring the puzzle up, for the
// hosts that stand in for the renderer's surface entry point until it
// exists: the scripted desktop host, the JVM tests' library and the tests.
//
// The first call (no controller yet): the GL view's frame size becomes
// (width, height); the controller is created and launched; the change
// notifier is created; the start-up scene runs as the engine's first scene.
// Later calls keep the frame size (a size change is the surface rotation's
// business) and reload nothing of the engine.
//
// Every call: when there is no main puzzle, or the host asked for another
// identifier than the loaded puzzle's (byte for byte), the scene stack is
// popped to its root and the controller loads the requested puzzle; then the
// host is sent change code 0.
void standInSurfaceCreated(int width, int height);
