#pragma once

#include "engine/scene/NodeRenderer.h"

namespace engine {

class Canvas;
class Node;

// The scene graph drawn into a canvas: node transforms go onto the canvas's
// transform stack, so that nodes drawing with the immediate-mode primitives
// from their draw step land where the visit put them; sprites and colour
// layers become textured and solid quads. Between beginFrame and endFrame
// the canvas is the current canvas.
class CanvasRenderer final : public NodeRenderer {
public:
    // Not owned: the canvas outlives the renderer. With `clearEachFrame`, the
    // outermost beginFrame clears the canvas to transparent black, as the
    // director's frame starts on a GPU.
    explicit CanvasRenderer(Canvas& canvas, bool clearEachFrame = false)
        : canvas_(canvas), clearEachFrame_(clearEachFrame)
    {
    }

    void beginFrame() override;
    void endFrame() override;
    void pushTransform(const AffineTransform& transform) override;
    void popTransform() override;
    void drawSolidQuad(const Point (&corners)[4], Color4B color, BlendFactors blend) override;
    // A texture that is not the renderer's own (Texture2D) draws nothing.
    void drawTexturedQuad(const TextureBase& texture, const TexturedCorner (&corners)[4], Color4B color,
                          BlendFactors blend) override;

    Canvas& getCanvas() { return canvas_; }

    // Visits `node` into `canvas` as one frame would (the canvas current,
    // its transform as it is): for render targets and pictures.
    static void visitInto(Canvas& canvas, Node& node);

private:
    Canvas& canvas_;
    bool clearEachFrame_;
    int frameDepth_ = 0;
};

} // namespace engine
