#pragma once

#include "engine/scene/NodeRenderer.h"

namespace engine {

class DrawTarget;
class Node;

// The scene graph drawn into any draw target (a GL framebuffer, a software
// canvas): node transforms go onto the target's transform stack, so that
// nodes drawing with the immediate-mode primitives from their draw step land
// where the visit put them; sprites and colour layers become textured and
// solid quads. Between beginFrame and endFrame the target is current.
class TargetRenderer : public NodeRenderer {
public:
    // Not owned: the target outlives the renderer. With `clearEachFrame`, the
    // outermost beginFrame clears the target to transparent black, as the
    // director's frame starts on a GPU.
    explicit TargetRenderer(DrawTarget& target, bool clearEachFrame = false)
        : target_(target), clearEachFrame_(clearEachFrame)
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

    DrawTarget& getTarget() { return target_; }
    // True between the outermost beginFrame and its endFrame.
    bool isInFrame() const { return frameDepth_ > 0; }

    // Visits `node` into `target` as one frame would (the target current,
    // its transform as it is): for render targets and pictures.
    static void visitInto(DrawTarget& target, Node& node);

private:
    DrawTarget& target_;
    bool clearEachFrame_;
    int frameDepth_ = 0;
};

} // namespace engine
