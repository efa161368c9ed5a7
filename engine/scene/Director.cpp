/*
 * Keeps a stack of scenes whose top one runs, fits the design resolution into the frame, and steps
 * the engine frame by frame. Scene changes go through leave and enter, the old scene exiting
 * before the new one enters, while retire holds a removed scene until the pool drains. Both size
 * setters end in updateFit, whose single scale the viewport, the visible area and the point
 * conversions share. mainLoop drains the pool last, after the scheduler and the drawing.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/NodeRenderer.h"
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
bool hasArea(Size size)
{
    // NaN fails the comparisons with 0; isfinite turns away infinity.
    return size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height);
}
} // namespace

Director& Director::shared()
{
    static Director* director = new Director;
    return *director;
}

// --- geometry

void Director::setFrameSize(Size size)
{
    frameSize_ = size;
    updateFit();
}

void Director::setDesignResolutionSize(Size size, ResolutionPolicy policy)
{
    assert(hasArea(size) && "the design resolution needs a width and a height");
    if (!hasArea(size))
        return;
    designSize_ = size;
    hasDesignSize_ = true;
    policy_ = policy;
    updateFit();
}

void Director::updateFit()
{
    // Stays 1 until both the design and the frame have an area, so the conversions do not divide
    // by 0.
    scale_ = 1;
    if (!hasDesignSize_ || !hasArea(frameSize_))
        return;
    float scaleX = frameSize_.width / designSize_.width;
    float scaleY = frameSize_.height / designSize_.height;
    // A 400 by 300 design in an 800 by 480 frame gives ratios of 2 and 1.6. NoBorder takes 2, for
    // a viewport of 800 by 600; ShowAll takes 1.6, for 640 by 480.
    scale_ = policy_ == ResolutionPolicy::NoBorder ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
}

Rect Director::getViewportRect() const
{
    Size win = getWinSize();
    Size viewport{win.width * scale_, win.height * scale_};
    // The origin is negative on a cropped axis: 600 pixels in a frame of 480 start at -60.
    return {(frameSize_.width - viewport.width) / 2, (frameSize_.height - viewport.height) / 2, viewport.width,
            viewport.height};
}

Size Director::getWinSize() const { return hasDesignSize_ ? designSize_ : frameSize_; }

Size Director::getWinSizeInPixels() const
{
    Size win = getWinSize();
    return {win.width * contentScaleFactor_, win.height * contentScaleFactor_};
}

Size Director::getVisibleSize() const
{
    Size win = getWinSize();
    if (!hasDesignSize_ || policy_ != ResolutionPolicy::NoBorder)
        return win;
    // Back in points: 800 by 480 pixels at scale 2 show 400 by 240 of a 400 by 300 design, and
    // getVisibleOrigin is then (0, 30).
    return {std::min(win.width, frameSize_.width / scale_), std::min(win.height, frameSize_.height / scale_)};
}

Point Director::getVisibleOrigin() const
{
    Size win = getWinSize();
    Size visible = getVisibleSize();
    return {(win.width - visible.width) / 2, (win.height - visible.height) / 2};
}

void Director::setContentScaleFactor(float factor)
{
    if (factor > 0 && std::isfinite(factor))
        contentScaleFactor_ = factor;
}

Point Director::convertToGL(Point viewPoint) const
{
    Rect viewport = getViewportRect();
    Size win = getWinSize();
    // Into design points with y down, then flip.
    Point design{(viewPoint.x - viewport.getMinX()) / scale_, (viewPoint.y - viewport.getMinY()) / scale_};
    return {design.x, win.height - design.y};
}

Point Director::convertToUI(Point windowPoint) const
{
    Rect viewport = getViewportRect();
    Size win = getWinSize();
    return {windowPoint.x * scale_ + viewport.getMinX(), (win.height - windowPoint.y) * scale_ + viewport.getMinY()};
}

// --- scenes

void Director::enter(Scene* scene)
{
    if (scene && !scene->isRunning())
        scene->onEnter();
}

void Director::leave(Scene* scene, bool cleanup)
{
    if (!scene)
        return;
    // A scene covered by pushScene has already exited, so when popToRootScene drops it only the
    // cleanup is left.
    if (scene->isRunning())
        scene->onExit();
    if (cleanup)
        scene->cleanup();
}

void Director::retire(RefPtr<Scene> scene)
{
    // The one hand-made reference of the director: it goes to the pool, so
    // the popped scene outlives the handler that may have popped it.
    scene->retain();
    scene->autorelease();
}

void Director::runWithScene(Scene* scene)
{
    if (scenes_.empty())
        pushScene(scene);
    else
        replaceScene(scene);
}

void Director::pushScene(Scene* scene)
{
    assert(scene && "pushScene: null scene");
    if (!scene)
        return;
    // No cleanup here: the covered scene keeps its actions and callbacks for when popScene brings
    // it back.
    leave(getRunningScene(), false);
    scenes_.emplace_back(scene);
    enter(scene);
}

void Director::replaceScene(Scene* scene)
{
    assert(scene && "replaceScene: null scene");
    if (!scene)
        return;
    if (scenes_.empty()) {
        pushScene(scene);
        return;
    }
    RefPtr<Scene> old = scenes_.back();
    if (old.get() == scene)
        return;
    leave(old, true);
    scenes_.back() = scene;
    retire(old);
    enter(scene);
}

void Director::popScene()
{
    if (scenes_.empty())
        return;
    RefPtr<Scene> old = scenes_.back();
    // Off the stack before it exits, so getRunningScene called from its onExit gives the scene
    // below, or null.
    scenes_.pop_back();
    leave(old, true);
    retire(old);
    enter(getRunningScene());
}

void Director::popToRootScene()
{
    if (scenes_.size() <= 1)
        return;
    while (scenes_.size() > 1) {
        RefPtr<Scene> old = scenes_.back();
        scenes_.pop_back();
        leave(old, true);
        retire(old);
    }
    // Only the root enters; the scenes popped on the way down to it do not run in between.
    enter(getRunningScene());
}

// --- frames

void Director::drawScene()
{
    NullNodeRenderer nothing;
    NodeRenderer& renderer = renderer_ ? *renderer_ : static_cast<NodeRenderer&>(nothing);
    renderer.beginFrame();
    // Hold the scene: a draw step may pop it.
    if (RefPtr<Scene> scene = getRunningScene())
        scene->visit(renderer);
    renderer.endFrame();
}

void Director::mainLoop(float dt)
{
    ++totalFrames_;
    Scheduler::shared().update(dt);
    drawScene();
    AutoreleasePool::framePool().drain();
}

void Director::reset()
{
    while (!scenes_.empty()) {
        RefPtr<Scene> old = scenes_.back();
        scenes_.pop_back();
        // Not retired to the pool: this reference is dropped at the end of the turn, so call reset
        // from outside the scenes' own handlers.
        leave(old, true);
    }
    TouchDispatcher::shared().reset();
    ActionManager::shared().reset();
    glViewAttached_ = false;
    frameSize_ = {};
    designSize_ = {};
    hasDesignSize_ = false;
    policy_ = ResolutionPolicy::NoBorder;
    scale_ = 1;
    contentScaleFactor_ = 1;
    animationInterval_ = 1.0 / 60;
    displayStats_ = false;
    renderer_ = nullptr;
    totalFrames_ = 0;
}

} // namespace engine
