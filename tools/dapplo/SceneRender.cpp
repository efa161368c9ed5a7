#include "tools/dapplo/SceneRender.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Director.h"

#include <cmath>

SceneRenderResult renderRunningScene(const std::string& path, int maxSide)
{
    SceneRenderResult result;
    engine::Director& director = engine::Director::shared();
    engine::Size window = director.getWinSizeInPixels();
    result.width = static_cast<int>(std::lround(window.width));
    result.height = static_cast<int>(std::lround(window.height));
    if (result.width < 1 || result.height < 1 || result.width > maxSide || result.height > maxSide) {
        result.error = "the window of " + std::to_string(result.width) + " by " + std::to_string(result.height) +
                       " cannot be drawn";
        return result;
    }
    engine::Canvas canvas(result.width, result.height);
    engine::CanvasRenderer renderer(canvas, true);
    engine::NodeRenderer* previous = director.getRenderer();
    director.setRenderer(&renderer);
    director.drawScene();
    director.setRenderer(previous);
    if (!canvas.saveToPngFile(path))
        result.error = "cannot write " + path;
    return result;
}
