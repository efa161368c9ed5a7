#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/AffineTransform.h"
#include "engine/scene/BlendFactors.h"

namespace engine {

class TextureBase;

// What a visit of the scene graph draws into. The scene graph sits below the
// renderer library, so it draws through this interface; the renderer's
// canvas-backed implementation plugs into the director (Director::setRenderer).
//
// A visit pushes each node's node-to-parent transform before the node draws
// and its children are visited, and pops it after, so geometry given here
// is in the drawing node's own coordinates. An implementation keeps its
// drawing target's transform in step with this stack, so that nodes which
// draw with the renderer's own primitives (from their draw step) land at the
// same place.
class NodeRenderer {
public:
    virtual ~NodeRenderer() = default;

    // Around the visit of the running scene in a frame step.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    // Applies `transform` inside the current one, saving the current one.
    virtual void pushTransform(const AffineTransform& transform) = 0;
    virtual void popTransform() = 0;

    // Corners bottom-left, bottom-right, top-left, top-right. The colour is
    // straight (not premultiplied), alpha included.
    virtual void drawSolidQuad(const Point (&corners)[4], Color4B color, BlendFactors blend) = 0;

    // Texture coordinates: u to the right, v downwards, 0..1 over the whole
    // texture. Each texel is multiplied by `color` (a premultiplied colour for
    // a premultiplied texture) and blended with `blend`.
    struct TexturedCorner {
        Point position;
        float u = 0, v = 0;
    };
    virtual void drawTexturedQuad(const TextureBase& texture, const TexturedCorner (&corners)[4], Color4B color,
                                  BlendFactors blend) = 0;
};

// Walks the tree and draws nothing: what the director visits with when no
// renderer is set.
class NullNodeRenderer final : public NodeRenderer {
public:
    void pushTransform(const AffineTransform&) override {}
    void popTransform() override {}
    void drawSolidQuad(const Point (&)[4], Color4B, BlendFactors) override {}
    void drawTexturedQuad(const TextureBase&, const TexturedCorner (&)[4], Color4B, BlendFactors) override {}
};

} // namespace engine
