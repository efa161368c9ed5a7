#pragma once

#include "engine/render/DrawState.h"
#include "engine/render/DrawTarget.h"

#include <vector>

namespace engine::gl {

// A draw target in a GL ES 2 framebuffer that batches: everything drawn
// becomes triangles in one vertex list, and a GL draw call is made only when
// the texture, the blend factors or the scissor rectangle change, when the
// target is cleared or read, or at flush. Solid geometry (fans, strips,
// lines, points) goes into the same batch as textured quads, whatever their
// texture: the batch program ignores the texture for it. Lines of any width
// and points are quads (glLineWidth is never used, its range is the
// driver's), in the window's pixels as the canvas draws them.
//
// The node transform is applied to the vertices here, as the canvas does,
// so a batch spans nodes; the projection maps the target's pixels to clip
// space.
class GLDrawTarget : public DrawTarget {
public:
    // The window's framebuffer (0) of the given size.
    GLDrawTarget(int width, int height);
    ~GLDrawTarget() override;
    GLDrawTarget(const GLDrawTarget&) = delete;
    GLDrawTarget& operator=(const GLDrawTarget&) = delete;

    // The window changed size.
    void setSize(int width, int height);
    // Makes the draw call of what is batched.
    void flush();
    // Flushes when the batch uses the texture object `name`.
    void flushIfUsing(unsigned name);
    // Forgets what is batched without drawing it (the context went away).
    void discard() { vertices_.clear(); }

    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    void clear(Color4F color) override;
    void pushTransform() override { state_.pushTransform(); }
    void popTransform() override { state_.popTransform(); }
    void setTransform(const AffineTransform& transform) override { state_.setTransform(transform); }
    void concatTransform(const AffineTransform& transform) override { state_.concatTransform(transform); }
    const AffineTransform& getTransform() const override { return state_.getTransform(); }
    void setScissorEnabled(bool enabled) override { state_.setScissorEnabled(enabled); }
    bool isScissorEnabled() const override { return state_.isScissorEnabled(); }
    void setScissorRect(int x, int y, int width, int height) override { state_.setScissorRect(x, y, width, height); }
    Rect getScissorRect() const override { return state_.getScissorRect(); }
    void setBlendFunc(BlendFunc func) override { state_.setBlendFunc(func); }
    BlendFunc getBlendFunc() const override { return state_.getBlendFunc(); }
    void fillTriangles(const Point* points, int count, Color4F color) override;
    void fillTriangleFan(const Point* points, int count, Color4F color) override;
    void fillTriangleStrip(const Point* points, int count, Color4F color) override;
    void drawLines(const Point* points, int count, float width, Color4F color) override;
    void drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color) override;
    void drawPoints(const Point* points, int count, float size, Color4F color) override;
    void drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color) override;
    std::vector<std::uint8_t> readPixels() override;

    // GL draw calls this target made (not reset by frames).
    int getDrawCallCount() const { return drawCalls_; }

protected:
    // The framebuffer to draw into, made in the current context if need be;
    // the window's is 0.
    virtual unsigned framebufferName() { return 0; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float textured;
    };
    // What one draw call shares. A texture of 0 is a batch of solid geometry
    // only, which any texture may join.
    struct BatchState {
        unsigned texture = 0;
        BlendFunc blend;
        bool scissorEnabled = false;
        DrawState::PixelRect scissor;
    };
    // Ends the batch unless the geometry to come can join it.
    void prepare(unsigned texture);
    void addSolidTriangle(Point a, Point b, Point c, Color4F color);
    void addDeviceQuad(const Point (&quad)[4], Color4F color);
    void applyState(const BatchState& state);
    bool sameStateAsBatch(unsigned texture) const;

    int width_;
    int height_;
    DrawState state_;
    std::vector<Vertex> vertices_;
    BatchState batch_;
    int drawCalls_ = 0;
};

} // namespace engine::gl
