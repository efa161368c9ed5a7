/*
 * Carries out the scene graph's drawing calls on a DrawTarget. A frame makes the target current
 * and counts its nesting; transforms go onto the target's own stack, and quads are converted to
 * its vertex and float colour forms. Blend factors last for one quad. Each beginFrame needs its
 * endFrame and each pushTransform its popTransform, because those stacks live outside the renderer
 * and outlast it.
 */
#include "engine/render/TargetRenderer.h"

#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

Color4F toColor4F(Color4B c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Draws with the blend factors of one node and puts the target's back.
class BlendScope {
public:
    // The old factors are read in the initialiser list, before the body replaces them.
    BlendScope(DrawTarget& target, BlendFactors blend) : target_(target), saved_(target.getBlendFunc())
    {
        target.setBlendFunc(blend);
    }
    ~BlendScope() { target_.setBlendFunc(saved_); }

private:
    DrawTarget& target_;
    BlendFactors saved_;
};

} // namespace

void TargetRenderer::beginFrame()
{
    // The draw-call count is per frame of the director's renderer; a render
    // target visited in the middle of a frame adds to it.
    if (frameDepth_ == 0 && Director::shared().getRenderer() == this)
        resetDrawCallCount();
    if (clearEachFrame_ && frameDepth_ == 0) {
        // An enabled scissor could confine the clear to its rectangle, so it is off for the clear
        // and then put back as it was. Nested frames skip all this and keep what the outer one
        // drew.
        bool scissor = target_.isScissorEnabled();
        target_.setScissorEnabled(false);
        target_.clear({0, 0, 0, 0});
        target_.setScissorEnabled(scissor);
    }
    pushDrawTarget(&target_);
    ++frameDepth_;
}

void TargetRenderer::endFrame()
{
    // An endFrame without a beginFrame does nothing, so it cannot pop a target that someone else
    // pushed.
    if (frameDepth_ == 0)
        return;
    --frameDepth_;
    popDrawTarget();
}

void TargetRenderer::pushTransform(const AffineTransform& transform)
{
    target_.pushTransform();
    target_.concatTransform(transform);
}

void TargetRenderer::popTransform()
{
    target_.popTransform();
}

void TargetRenderer::drawSolidQuad(const Point (&corners)[4], Color4B color, BlendFactors blend)
{
    BlendScope scope(target_, blend);
    Point strip[4] = {corners[0], corners[1], corners[2], corners[3]};
    target_.fillTriangleStrip(strip, 4, toColor4F(color));
}

void TargetRenderer::drawTexturedQuad(const TextureBase& texture, const TexturedCorner (&corners)[4], Color4B color,
                                      BlendFactors blend)
{
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (!texture2D)
        return;
    BlendScope scope(target_, blend);
    DrawTarget::TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {corners[i].position, corners[i].u, corners[i].v};
    target_.drawTexturedQuad(*texture2D, vertices, toColor4F(color));
}

void TargetRenderer::visitInto(DrawTarget& target, Node& node)
{
    // Built without clearEachFrame, so the node is drawn over what the target already holds.
    TargetRenderer renderer(target);
    renderer.beginFrame();
    node.visit(renderer);
    renderer.endFrame();
}

} // namespace engine
