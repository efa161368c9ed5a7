#pragma once

// The host renderer's two entry points into the core, and what they build:
// the controller, the engine's configuration, the start-up scene, the
// requested puzzle, and the layout of the running scene when the window
// changes. Both run on the host's rendering thread (the engine's).

// Name under which the engine's come-to-foreground event is posted on the
// notification center when the drawing surface comes back after a lost
// context; no payload. Nothing in the core observes it: it is the engine's
// news for whatever else holds GL resources.
extern const char* const NOTIFY_ENGINE_COME_TO_FOREGROUND; // "engineComeToForeground"

// Called each time the host's drawing surface is created, with its size in
// pixels.
//
// The first time (the engine has no GL view yet): the frame size becomes
// (width, height); the controller is created and launched (which attaches
// the GL view and configures the engine); the change notifier is created;
// the start-up scene (the background layer alone) runs as the first scene.
//
// Later (the drawing context was lost and the surface made again): the
// engine's cached GL state is invalidated, the default shaders are reloaded,
// the draw primitives set up again and every texture rebuilt; the engine's
// come-to-foreground event is posted and its default GL state restored; the
// size goes through onSurfaceRotated; "systemPuzzleReloading" is posted, on
// which the board view reloads. The puzzle document is not read again. A
// texture that cannot be rebuilt is logged (warning) and stays empty.
//
// A first surface without area (zero or negative) is logged and leaves the
// frame size at 0 by 0 until onSurfaceRotated brings one.
//
// Then, in both cases: when there is no main puzzle, or the host asked for
// another identifier than the loaded puzzle's (byte for byte), the scene
// stack is popped to its root and the controller loads the requested
// puzzle; and the host is sent change code 0.
void onSurfaceCreated(int width, int height);

// Called when the surface changes size (and by onSurfaceCreated after a
// lost context). The same size as the current frame size does nothing at
// all. Otherwise the frame size and the design resolution (shown whole)
// become (width, height); the first colour layer among the running scene's
// children is resized to it, and the first board view among them lays its
// board out again (rotateBoardToOrientation). A size without area (zero or
// negative) is logged and ignored: the engine cannot fit a design into it.
void onSurfaceRotated(int width, int height);
