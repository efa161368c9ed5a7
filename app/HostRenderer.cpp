/*
 * Decides at each new surface whether the engine draws with GL or into a software canvas, and
 * points the director at the chosen renderer. One process-wide record owns the renderers, while
 * the director is handed a plain pointer, so every replacement must be followed by setRenderer
 * before anything draws. The GL renderer is kept when the canvas takes over. That is why the later
 * functions compare it with the director's current renderer instead of only testing that it
 * exists.
 */
#include "app/HostRenderer.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Director.h"
#include "host/Log.h"

#include <algorithm>
#include <memory>

namespace {

// Process-wide, as the director is; made on the first surface.
struct HostRenderer {
    std::unique_ptr<engine::gl::GLRenderer> gl;
    std::unique_ptr<engine::Canvas> canvas;
    std::unique_ptr<engine::CanvasRenderer> canvasRenderer;
    bool saidNoContext = false;
};

HostRenderer& hostRenderer()
{
    static HostRenderer* renderer = new HostRenderer();
    // Allocated once and not deleted, so no renderer destructor runs at process exit.
    return *renderer;
}

void useCanvas(HostRenderer& r, int width, int height)
{
    // The canvas renderer was built on a reference to the old canvas, so it goes before that
    // canvas is replaced.
    r.canvasRenderer.reset();
    r.canvas = std::make_unique<engine::Canvas>(std::max(0, width), std::max(0, height));
    r.canvasRenderer = std::make_unique<engine::CanvasRenderer>(*r.canvas, true);
    engine::Director::shared().setRenderer(r.canvasRenderer.get());
}

} // namespace

void prepareRendererForSurface(int width, int height)
{
    HostRenderer& r = hostRenderer();
    if (engine::gl::isContextCurrent()) {
        // The context is attached before the GL renderer is made or resized for it.
        engine::gl::attachCurrentContext();
        if (r.gl)
            r.gl->setSize(width, height);
        else
            r.gl = std::make_unique<engine::gl::GLRenderer>(width, height);
        // What was batched for the old context is not drawn into the new.
        r.gl->getWindowTarget().discard();
        r.canvasRenderer.reset();
        r.canvas.reset();
        engine::Director::shared().setRenderer(r.gl.get());
        return;
    }
    if (engine::gl::isGLRendering())
        engine::gl::detachContext(false);
    if (!r.saidNoContext) {
        host::log(host::LogPriority::Info, QVAppUtils::getLogTag(),
                  "onSurfaceCreated: no GL context is current; drawing into a software canvas");
        // Kept for the process, so later surfaces without a context do not repeat the line.
        r.saidNoContext = true;
    }
    useCanvas(r, width, height);
}

void resizeRendererForSurface(int width, int height)
{
    HostRenderer& r = hostRenderer();
    // A GL renderer that is not in use is left alone; its size is set when a context returns. The
    // canvas is rebuilt only when its size differs.
    if (r.gl && engine::Director::shared().getRenderer() == r.gl.get())
        r.gl->setSize(width, height);
    else if (r.canvas && (r.canvas->getWidth() != width || r.canvas->getHeight() != height))
        useCanvas(r, width, height);
}

bool isHostRendererGL()
{
    HostRenderer& r = hostRenderer();
    return r.gl && engine::Director::shared().getRenderer() == r.gl.get() && engine::gl::isGLRendering();
}

int getHostRendererFrameDrawCalls()
{
    return isHostRendererGL() ? hostRenderer().gl->getFrameDrawCalls() : 0;
}
