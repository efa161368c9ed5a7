/*
 * Starts the draw call count afresh for an outermost frame and, when that frame ends, draws the
 * last batch before reading GL's errors.
 */
#include "engine/render/gl/GLRenderer.h"

#include "engine/render/gl/GLDevice.h"

namespace engine::gl {

void GLRenderer::beginFrame()
{
    if (!isInFrame())
        resetDrawCallCount();
    TargetRenderer::beginFrame();
}

void GLRenderer::endFrame()
{
    bool wasInFrame = isInFrame();
    TargetRenderer::endFrame();
    if (!wasInFrame || isInFrame())
        return;
    window_.flush();
    frameDrawCalls_ = getDrawCallCount();
    checkErrors("a frame");
}

} // namespace engine::gl
