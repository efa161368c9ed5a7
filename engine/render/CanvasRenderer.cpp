#include "engine/render/CanvasRenderer.h"

#include "engine/render/Canvas.h"
#include "engine/render/CurrentCanvas.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

Color4F toColor4F(Color4B c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Draws with the blend factors of one node and puts the canvas's back.
class BlendScope {
public:
    BlendScope(Canvas& canvas, BlendFactors blend) : canvas_(canvas), saved_(canvas.getBlendFunc())
    {
        canvas.setBlendFunc(blend);
    }
    ~BlendScope() { canvas_.setBlendFunc(saved_); }

private:
    Canvas& canvas_;
    BlendFactors saved_;
};

} // namespace

void CanvasRenderer::beginFrame()
{
    // The draw-call count is per frame of the director's renderer; a render
    // target visited in the middle of a frame adds to it.
    if (frameDepth_ == 0 && Director::shared().getRenderer() == this)
        resetDrawCallCount();
    if (clearEachFrame_ && frameDepth_ == 0) {
        bool scissor = canvas_.isScissorEnabled();
        canvas_.setScissorEnabled(false);
        canvas_.clear({0, 0, 0, 0});
        canvas_.setScissorEnabled(scissor);
    }
    pushCanvas(&canvas_);
    ++frameDepth_;
}

void CanvasRenderer::endFrame()
{
    if (frameDepth_ == 0)
        return;
    --frameDepth_;
    popCanvas();
}

void CanvasRenderer::pushTransform(const AffineTransform& transform)
{
    canvas_.pushTransform();
    canvas_.concatTransform(transform);
}

void CanvasRenderer::popTransform()
{
    canvas_.popTransform();
}

void CanvasRenderer::drawSolidQuad(const Point (&corners)[4], Color4B color, BlendFactors blend)
{
    BlendScope scope(canvas_, blend);
    Point strip[4] = {corners[0], corners[1], corners[2], corners[3]};
    canvas_.fillTriangleStrip(strip, 4, toColor4F(color));
}

void CanvasRenderer::drawTexturedQuad(const TextureBase& texture, const TexturedCorner (&corners)[4], Color4B color,
                                      BlendFactors blend)
{
    const auto* texture2D = dynamic_cast<const Texture2D*>(&texture);
    if (!texture2D)
        return;
    BlendScope scope(canvas_, blend);
    Canvas::TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {corners[i].position, corners[i].u, corners[i].v};
    canvas_.drawTexturedQuad(*texture2D, vertices, toColor4F(color));
}

void CanvasRenderer::visitInto(Canvas& canvas, Node& node)
{
    CanvasRenderer renderer(canvas);
    renderer.beginFrame();
    node.visit(renderer);
    renderer.endFrame();
}

} // namespace engine
