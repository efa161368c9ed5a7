/*
 * Passes the host renderer's frames, touches, pauses and resumes on to the engine and the
 * controller. Frames and touches need a GL view, while pause and resume need a controller. The
 * only state kept here is the time of the last frame, which each stepped frame sets and a resume
 * clears.
 */
#include "app/RendererEvents.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

#include <cmath>
#include <optional>

namespace {

// When the previous frame was stepped; none after a resume.
std::optional<double>& lastFrameTime()
{
    static std::optional<double> time;
    return time;
}

bool hasSurface() { return engine::Director::shared().hasGLView(); }

// Shared filter of the four touch entries, which differ only in the dispatcher method their lambda
// calls.
template <class Deliver>
void deliverTouch(float x, float y, Deliver deliver)
{
    if (!hasSurface() || !std::isfinite(x) || !std::isfinite(y))
        return;
    deliver(engine::TouchDispatcher::shared(), engine::Point(x, y));
}

} // namespace

void onRendererDrawFrame()
{
    engine::Director& director = engine::Director::shared();
    if (!hasSurface())
        return;
    double now = engine::Clock::now();
    std::optional<double>& last = lastFrameTime();
    // With the last frame at 10.0 and now at 10.5 the step is 0.5. With now at 9.5 it is -0.5,
    // which is raised to 0 below; the stored time still moves to 9.5, so the following frame
    // counts normally.
    double seconds = director.getTotalFrames() > 0 && last ? now - *last : 0;
    last = now;
    director.mainLoop(static_cast<float>(seconds > 0 ? seconds : 0));
}

void onRendererPause()
{
    GenericAppController* controller = getAppController();
    if (controller)
        controller->applicationDidEnterBackground();
}

void onRendererResume()
{
    // Cleared even when there is no controller to tell.
    lastFrameTime().reset();
    GenericAppController* controller = getAppController();
    if (controller)
        controller->applicationWillEnterForeground();
}

void onRendererTouchBegan(int id, float x, float y)
{
    deliverTouch(x, y, [id](engine::TouchDispatcher& touches, engine::Point at) { touches.touchBegan(id, at); });
}

void onRendererTouchMoved(int id, float x, float y)
{
    deliverTouch(x, y, [id](engine::TouchDispatcher& touches, engine::Point at) { touches.touchMoved(id, at); });
}

void onRendererTouchEnded(int id, float x, float y)
{
    deliverTouch(x, y, [id](engine::TouchDispatcher& touches, engine::Point at) { touches.touchEnded(id, at); });
}

void onRendererTouchCancelled(int id, float x, float y)
{
    deliverTouch(x, y, [id](engine::TouchDispatcher& touches, engine::Point at) { touches.touchCancelled(id, at); });
}
