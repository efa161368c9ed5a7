#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace engine {

class NodeRenderer;

// How a design resolution is fitted into the GL view's frame. Both keep the
// aspect ratio and centre the design area in the frame:
// - NoBorder fills the frame and crops the design area on one axis;
// - ShowAll shows all of the design area and leaves bars on one axis.
enum class ResolutionPolicy { NoBorder, ShowAll };

// Drives the engine: the GL view's geometry, the stack of scenes, and the
// frame step.
//
// Sizes. The frame size is the GL view's size in pixels. The window size
// (getWinSize) is the design resolution in points; before one is set it is
// the frame size. The design area is scaled by one factor into the frame
// and centred there (the viewport); convertToGL maps a view location (frame
// pixels, origin top-left, y down) into window points (origin bottom-left,
// y up) through that fit. Points outside the viewport map outside the window.
//
// Scenes. Scene changes take effect at once: the scene that stops running
// gets onExit (and, when it leaves the stack, its actions and scheduled
// callbacks are stopped), the new running scene gets onEnter. A scene that
// leaves the stack is kept alive until the current autorelease pool drains,
// so a handler of that scene may pop it and return safely.
class Director {
public:
    static Director& shared();

    // --- the GL view
    void attachGLView() { glViewAttached_ = true; }
    bool hasGLView() const { return glViewAttached_; }
    void setFrameSize(Size size);
    Size getFrameSize() const { return frameSize_; }
    // A size without area is ignored.
    void setDesignResolutionSize(Size size, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Frame pixels per window point (one factor for both axes).
    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // Where the design area lies in the frame, in pixels (origin top-left).
    Rect getViewportRect() const;

    // The design resolution (or the frame size before one is set), in points.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // The part of the window that the frame shows: all of it with ShowAll,
    // the uncropped middle with NoBorder.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // Seconds between frames wanted from the host's frame driver.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // View location (frame pixels, y down) to window point (y up), and back.
    Point convertToGL(Point viewPoint) const;
    Point convertToUI(Point windowPoint) const;

    // --- scenes
    // The first scene; with a scene already running, replaces it.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Replaces the running scene (the stack keeps its depth).
    void replaceScene(Scene* scene);
    // Pops the running scene; popping the last leaves no running scene.
    void popScene();
    // Pops every scene above the root; with one scene or none, nothing.
    void popToRootScene();
    // Null when the stack is empty.
    Scene* getRunningScene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }
    int getSceneCount() const { return static_cast<int>(scenes_.size()); }

    // --- frames
    // What the frame step draws into; not owned. Null: the visit still walks
    // the tree (and calls every draw step) but nothing is drawn.
    void setRenderer(NodeRenderer* renderer) { renderer_ = renderer; }
    NodeRenderer* getRenderer() const { return renderer_; }
    // One frame: the scheduler advances by `dt` (and with it the actions),
    // the running scene is visited and drawn, and the frame's autorelease
    // pool is drained.
    void mainLoop(float dt);
    // The visit and draw of the running scene alone.
    void drawScene();
    unsigned getTotalFrames() const { return totalFrames_; }

    // Back to the state of a fresh process: no scenes (each popped one exits
    // and is cleaned up), no GL view, no design resolution, default factors,
    // no renderer, no tracked touches, no actions. For tests.
    void reset();

private:
    Director() = default;
    void updateFit();
    void enter(Scene* scene);
    void leave(Scene* scene, bool cleanup);
    void retire(RefPtr<Scene> scene);

    bool glViewAttached_ = false;
    Size frameSize_;
    Size designSize_;
    bool hasDesignSize_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scale_ = 1;
    float contentScaleFactor_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    std::vector<RefPtr<Scene>> scenes_;
    NodeRenderer* renderer_ = nullptr;
    unsigned totalFrames_ = 0;
};

} // namespace engine
