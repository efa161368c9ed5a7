#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/AffineTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Image;
class Texture2D;

// What the engine's drawing goes into: the software canvas, or a GL ES 2
// framebuffer. It has the GL-like state the drawing needs (a transform stack,
// a scissor rectangle, blend factors) and the few kinds of geometry the
// engine draws. Coordinates are window coordinates (origin at the
// bottom-left pixel corner, y upwards, one point a pixel), transformed by
// the current transform first. Both kinds cover a pixel when its centre is
// inside a triangle, so they give the same pictures but at edges.
class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    // Every pixel (inside the scissor rectangle when it is on) becomes the
    // colour, without blending.
    virtual void clear(Color4F color) = 0;

    // Transform stack; the bottom entry is the identity.
    virtual void pushTransform() = 0;
    virtual void popTransform() = 0;
    virtual void setTransform(const AffineTransform& transform) = 0;
    // Applies `transform` before the current one (in the current space).
    virtual void concatTransform(const AffineTransform& transform) = 0;
    virtual const AffineTransform& getTransform() const = 0;

    // Scissor rectangle in pixels (x, y from the bottom-left).
    virtual void setScissorEnabled(bool enabled) = 0;
    virtual bool isScissorEnabled() const = 0;
    virtual void setScissorRect(int x, int y, int width, int height) = 0;
    virtual Rect getScissorRect() const = 0;

    virtual void setBlendFunc(BlendFunc func) = 0;
    virtual BlendFunc getBlendFunc() const = 0;

    // One straight colour for all of the geometry, components 0..1.
    virtual void fillTriangles(const Point* points, int count, Color4F color) = 0;
    virtual void fillTriangleFan(const Point* points, int count, Color4F color) = 0;
    virtual void fillTriangleStrip(const Point* points, int count, Color4F color) = 0;
    // Separate segments from pairs of points (an odd last point is unused),
    // `width` pixels wide whatever the transform (below 1: one pixel).
    virtual void drawLines(const Point* points, int count, float width, Color4F color) = 0;
    // Consecutive segments; with `closed` the last point joins the first.
    virtual void drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color) = 0;
    // Squares of `size` pixels (below 1: one pixel) around each point.
    virtual void drawPoints(const Point* points, int count, float size, Color4F color) = 0;

    // A quad with texture coordinates (u to the right, v downwards, 0..1 over
    // the texture) at its corners: bottom-left, bottom-right, top-left,
    // top-right. Each texel is multiplied by `color` and then blended. A
    // texture without texels draws nothing.
    struct TexturedVertex {
        Point position;
        float u = 0, v = 0;
    };
    virtual void drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color) = 0;

    // What was drawn so far, rows from the bottom up, 4 bytes (RGBA) a pixel.
    virtual std::vector<std::uint8_t> readPixels() = 0;
};

// Autoreleased image of what the target shows, rows from the top (the way
// pictures are stored), straight alpha.
Image* newImageOfTarget(DrawTarget& target);
bool saveTargetToPngFile(DrawTarget& target, const std::string& path);

// The software canvas as a draw target. Not owned: the canvas outlives it.
class CanvasDrawTarget final : public DrawTarget {
public:
    explicit CanvasDrawTarget(Canvas& canvas);
    // A target that owns a new transparent canvas of the size.
    static std::unique_ptr<CanvasDrawTarget> withCanvasOfItsOwn(int width, int height);
    ~CanvasDrawTarget() override;
    Canvas& getCanvas() { return canvas_; }

    int getWidth() const override;
    int getHeight() const override;
    void clear(Color4F color) override;
    void pushTransform() override;
    void popTransform() override;
    void setTransform(const AffineTransform& transform) override;
    void concatTransform(const AffineTransform& transform) override;
    const AffineTransform& getTransform() const override;
    void setScissorEnabled(bool enabled) override;
    bool isScissorEnabled() const override;
    void setScissorRect(int x, int y, int width, int height) override;
    Rect getScissorRect() const override;
    void setBlendFunc(BlendFunc func) override;
    BlendFunc getBlendFunc() const override;
    void fillTriangles(const Point* points, int count, Color4F color) override;
    void fillTriangleFan(const Point* points, int count, Color4F color) override;
    void fillTriangleStrip(const Point* points, int count, Color4F color) override;
    void drawLines(const Point* points, int count, float width, Color4F color) override;
    void drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color) override;
    void drawPoints(const Point* points, int count, float size, Color4F color) override;
    void drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color) override;
    std::vector<std::uint8_t> readPixels() override;

private:
    explicit CanvasDrawTarget(std::unique_ptr<Canvas> owned);
    std::unique_ptr<Canvas> owned_;
    Canvas& canvas_;
};

} // namespace engine
