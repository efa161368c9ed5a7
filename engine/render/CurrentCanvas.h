#pragma once

namespace engine {

class Canvas;

// Where drawing goes now: the frame's canvas while the director draws a
// scene, a render target's canvas between its begin and end. Draw calls made
// with no current canvas do nothing (a node drawn outside a frame).
Canvas* currentCanvas();
// Not owned; the caller keeps the canvas alive until the matching pop.
void pushCanvas(Canvas* canvas);
void popCanvas();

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
