/*
 * Draws one frame of the director's scene off screen and saves it as a PNG. For GL,
 * startSceneRendering has to come first and its result has to stay alive through
 * renderRunningScene, which draws with a context already in place; the canvas needs neither. Both
 * paths lend the shared director a temporary renderer for the frame, and failures come back as
 * text in the result.
 */
#include "tools/dapplo/SceneRender.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace {

// The director draws one frame with `renderer` in place of its own.
void drawWith(engine::NodeRenderer& renderer)
{
    engine::Director& director = engine::Director::shared();
    engine::NodeRenderer* previous = director.getRenderer();
    director.setRenderer(&renderer);
    director.drawScene();
    // The borrowed renderer is a local of renderRunningScene, so leaving it set would give the
    // director a dangling pointer.
    director.setRenderer(previous);
}

} // namespace

std::unique_ptr<engine::gl::HeadlessGLRendering> startSceneRendering(RendererKind kind, int width, int height,
                                                                     std::string& error)
{
    if (kind != RendererKind::GL)
        return nullptr;
    auto rendering = std::make_unique<engine::gl::HeadlessGLRendering>(width, height);
    if (!*rendering) {
        error = "no GL ES 2 context: " + rendering->getError();
        return nullptr;
    }
    return rendering;
}

SceneRenderResult renderRunningScene(const std::string& path, int maxSide, RendererKind kind)
{
    SceneRenderResult result;
    engine::Director& director = engine::Director::shared();
    engine::Size window = director.getWinSizeInPixels();
    result.width = static_cast<int>(std::lround(window.width));
    result.height = static_cast<int>(std::lround(window.height));
    // Tested after rounding: a width of 0.4 becomes 0 and is refused, while 4096.4 becomes 4096
    // and passes a `maxSide` of 4096.
    if (result.width < 1 || result.height < 1 || result.width > maxSide || result.height > maxSide) {
        result.error = "the window of " + std::to_string(result.width) + " by " + std::to_string(result.height) +
                       " cannot be drawn";
        return result;
    }
    bool written = false;
    if (kind == RendererKind::GL) {
        if (!engine::gl::isGLRendering()) {
            result.error = "no GL context to draw with";
            return result;
        }
        engine::gl::GLRenderer renderer(result.width, result.height);
        // Compared with the count after the frame, so errors from earlier GL work do not fail this
        // one. A new error returns before the save, leaving `path` unwritten.
        int errorsBefore = engine::gl::getErrorCount();
        drawWith(renderer);
        result.drawCalls = renderer.getFrameDrawCalls();
        if (engine::gl::getErrorCount() != errorsBefore) {
            result.error = "GL reported an error while drawing (see the log)";
            return result;
        }
        written = engine::saveTargetToPngFile(renderer.getWindowTarget(), path);
    } else {
        engine::Canvas canvas(result.width, result.height);
        engine::CanvasRenderer renderer(canvas, true);
        drawWith(renderer);
        written = canvas.saveToPngFile(path);
    }
    if (!written)
        result.error = "cannot write " + path;
    return result;
}
