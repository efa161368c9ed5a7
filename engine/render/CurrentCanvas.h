#pragma once

namespace engine {

class Canvas;
class DrawTarget;

// Where drawing goes now: the frame's target while the director draws a
// scene, a render target's between its begin and end. Draw calls made with
// no current target do nothing (a node drawn outside a frame).
DrawTarget* currentDrawTarget();
// Not owned; the caller keeps the target alive until the matching pop.
void pushDrawTarget(DrawTarget* target);
void popDrawTarget();

// The current target when it is a software canvas; null when there is none
// or when drawing goes to a GL framebuffer.
Canvas* currentCanvas();
// Pushes the canvas as a draw target (popped with popCanvas or
// popDrawTarget). Not owned; the caller keeps it alive until the pop.
void pushCanvas(Canvas* canvas);
void popCanvas();

// Makes a target current for the life of the scope.
class ScopedDrawTarget {
public:
    explicit ScopedDrawTarget(DrawTarget& target) { pushDrawTarget(&target); }
    ~ScopedDrawTarget() { popDrawTarget(); }
    ScopedDrawTarget(const ScopedDrawTarget&) = delete;
    ScopedDrawTarget& operator=(const ScopedDrawTarget&) = delete;
};

// Makes a canvas current for the life of the scope.
class ScopedCanvas {
public:
    explicit ScopedCanvas(Canvas& canvas) { pushCanvas(&canvas); }
    ~ScopedCanvas() { popCanvas(); }
    ScopedCanvas(const ScopedCanvas&) = delete;
    ScopedCanvas& operator=(const ScopedCanvas&) = delete;
};

// The engine's count of draw calls, which the director's renderer resets at
// the start of each frame.
int getDrawCallCount();
void addDrawCalls(int count);
void resetDrawCallCount();

} // namespace engine
