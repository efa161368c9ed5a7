#pragma once

#include "tools/dapplo/RendererOption.h"

#include <memory>
#include <string>

namespace engine::gl {
class HeadlessGLRendering;
}

// Drawing the running scene into a PNG file, as `dapplo run`'s render and
// `dapplo render` do: the director's window, one point a pixel (the content
// scale is 1), drawn onto transparent black, as a GPU frame starts, by the
// software renderer or, with RendererKind::GL, by the GL renderer into the
// pbuffer of the headless context made by startSceneRendering.
struct SceneRenderResult {
    int width = 0;
    int height = 0;
    // Empty when the file was written; otherwise why not, without the
    // command's name ("cannot write FILE.png").
    std::string error;
    // GL draw calls of the frame (0 for the canvas).
    int drawCalls = 0;

    explicit operator bool() const { return error.empty(); }
};

// For RendererKind::GL: a headless context with a pbuffer of the surface's
// size that the engine draws with while the result lives; make it before
// the surface is created, so that render targets are framebuffers too.
// Null for the canvas, and null with `error` set when there is no GL here.
std::unique_ptr<engine::gl::HeadlessGLRendering> startSceneRendering(RendererKind kind, int width, int height,
                                                                     std::string& error);

// Writes the running scene to `path` (as given). A window without area or
// wider or taller than `maxSide` is not drawn (a render allocates all of it)
// and nothing is written. With GL, a GL error in the frame is an error.
SceneRenderResult renderRunningScene(const std::string& path, int maxSide, RendererKind kind = RendererKind::Canvas);
