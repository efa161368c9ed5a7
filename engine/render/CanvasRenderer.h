#pragma once

#include "engine/render/DrawTarget.h"
#include "engine/render/TargetRenderer.h"

namespace engine {

class Canvas;
class Node;

namespace detail {
// Holds the canvas's draw target so that it is made before the renderer
// that draws into it (a base made first).
struct CanvasTargetHolder {
    explicit CanvasTargetHolder(Canvas& canvas) : canvasTarget(canvas) {}
    CanvasDrawTarget canvasTarget;
};
} // namespace detail

// The scene graph drawn into a software canvas (TargetRenderer over the
// canvas's draw target). Between beginFrame and endFrame the canvas is the
// current canvas.
class CanvasRenderer final : private detail::CanvasTargetHolder, public TargetRenderer {
public:
    // Not owned: the canvas outlives the renderer. With `clearEachFrame`, the
    // outermost beginFrame clears the canvas to transparent black, as the
    // director's frame starts on a GPU.
    explicit CanvasRenderer(Canvas& canvas, bool clearEachFrame = false)
        : CanvasTargetHolder(canvas), TargetRenderer(canvasTarget, clearEachFrame)
    {
    }

    Canvas& getCanvas() { return canvasTarget.getCanvas(); }

    // Visits `node` into `canvas` as one frame would (the canvas current,
    // its transform as it is): for render targets and pictures.
    static void visitInto(Canvas& canvas, Node& node);
};

} // namespace engine
