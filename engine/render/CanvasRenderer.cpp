/*
 * Draws a node tree into a canvas through a renderer made for one frame.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/scene/Node.h"

namespace engine {

void CanvasRenderer::visitInto(Canvas& canvas, Node& node)
{
    CanvasRenderer renderer(canvas);
    renderer.beginFrame();
    node.visit(renderer);
    renderer.endFrame();
}

} // namespace engine
