#pragma once

#include "engine/render/TargetRenderer.h"
#include "engine/render/gl/GLDrawTarget.h"

namespace engine::gl {

// The director's renderer on a GL ES 2 surface: each frame is cleared to
// transparent black and drawn, batched, into the window's framebuffer of
// the current context (attached with attachCurrentContext). At the end of a
// frame what is batched is drawn and GL's errors are read: each is logged
// and counted (getErrorCount), so a frame that made GL fail shows.
class GLRenderer final : public TargetRenderer {
public:
    GLRenderer(int width, int height) : TargetRenderer(window_, true), window_(width, height) {}

    void setSize(int width, int height) { window_.setSize(width, height); }
    int getWidth() const { return window_.getWidth(); }
    int getHeight() const { return window_.getHeight(); }

    void beginFrame() override;
    void endFrame() override;

    // GL draw calls of the last frame (render targets drawn during it
    // included).
    int getFrameDrawCalls() const { return frameDrawCalls_; }
    GLDrawTarget& getWindowTarget() { return window_; }

private:
    // Made before the base class uses it: the base holds a reference only.
    GLDrawTarget window_;
    int frameDrawCalls_ = 0;
};

} // namespace engine::gl
