#pragma once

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
    void pushTransform() override;
    void popTransform() override;
    void setTransform(const AffineTransform& transform) override { transforms_.back() = transform; }
    void concatTransform(const AffineTransform& transform) override
    {
        transforms_.back() = transforms_.back() * transform;
    }
    const AffineTransform& getTransform() const override { return transforms_.back(); }
    void setScissorEnabled(bool enabled) override { scissorEnabled_ = enabled; }
    bool isScissorEnabled() const override { return scissorEnabled_; }
    void setScissorRect(int x, int y, int width, int height) override;
    Rect getScissorRect() const override;
    void setBlendFunc(BlendFunc func) override { blend_ = func; }
    BlendFunc getBlendFunc() const override { return blend_; }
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
        int scissorX = 0, scissorY = 0, scissorWidth = 0, scissorHeight = 0;
    };
    // Ends the batch unless the geometry to come can join it.
    void prepare(unsigned texture);
    void addSolidTriangle(Point a, Point b, Point c, Color4F color);
    void addDeviceQuad(const Point (&quad)[4], Color4F color);
    void applyState(const BatchState& state);
    bool sameStateAsBatch(unsigned texture) const;

    int width_;
    int height_;
    std::vector<AffineTransform> transforms_;
    bool scissorEnabled_ = false;
    int scissorX_ = 0, scissorY_ = 0, scissorWidth_ = 0, scissorHeight_ = 0;
    BlendFunc blend_;
    std::vector<Vertex> vertices_;
    BatchState batch_;
    int drawCalls_ = 0;
};

} // namespace engine::gl
