/*
 * Forwards the draw target interface to a software canvas, and turns the pixels of any target into
 * an image or a PNG file. The adapter keeps no drawing state itself: transform, scissor and blend
 * factors live in the canvas, so two adapters over one canvas see each other's changes. The image
 * path works only through the DrawTarget interface and so serves other kinds of target too.
 */
#include "engine/render/DrawTarget.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"

#include <algorithm>

namespace engine {

// Reads the pixels back and reverses the order of the rows, since targets give them from the
// bottom up and images store them from the top down. The bytes within a row keep their order.
Image* newImageOfTarget(DrawTarget& target)
{
    std::vector<std::uint8_t> bottomUp = target.readPixels();
    int width = target.getWidth(), height = target.getHeight();
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // Bytes in a row at 4 a pixel: a width of 5 gives 20. Widening before the multiplication keeps
    // it out of int range limits.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row, &topDown[y * row]);
    Image* image = Image::create();
    image->initWithRawData(std::move(topDown), width, height, false);
    return image;
}

bool saveTargetToPngFile(DrawTarget& target, const std::string& path)
{
    // The image is autoreleased, so nothing is released here; the result is that of the save.
    return newImageOfTarget(target)->saveToPngFile(path);
}

CanvasDrawTarget::CanvasDrawTarget(Canvas& canvas) : canvas_(canvas) {}

// The reference is bound through owned_, not the moved-from parameter. This relies on owned_ being
// declared before canvas_ in the class, as members are initialised in that order.
CanvasDrawTarget::CanvasDrawTarget(std::unique_ptr<Canvas> owned) : owned_(std::move(owned)), canvas_(*owned_) {}

// Defaulted here because deleting the owned canvas needs the full Canvas type, which the header
// only declares.
CanvasDrawTarget::~CanvasDrawTarget() = default;

std::unique_ptr<CanvasDrawTarget> CanvasDrawTarget::withCanvasOfItsOwn(int width, int height)
{
    // The owning constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CanvasDrawTarget>(new CanvasDrawTarget(std::make_unique<Canvas>(width, height)));
}

int CanvasDrawTarget::getWidth() const { return canvas_.getWidth(); }
int CanvasDrawTarget::getHeight() const { return canvas_.getHeight(); }
void CanvasDrawTarget::clear(Color4F color) { canvas_.clear(color); }
void CanvasDrawTarget::pushTransform() { canvas_.pushTransform(); }
void CanvasDrawTarget::popTransform() { canvas_.popTransform(); }
void CanvasDrawTarget::setTransform(const AffineTransform& transform) { canvas_.setTransform(transform); }
void CanvasDrawTarget::concatTransform(const AffineTransform& transform) { canvas_.concatTransform(transform); }
const AffineTransform& CanvasDrawTarget::getTransform() const { return canvas_.getTransform(); }
void CanvasDrawTarget::setScissorEnabled(bool enabled) { canvas_.setScissorEnabled(enabled); }
bool CanvasDrawTarget::isScissorEnabled() const { return canvas_.isScissorEnabled(); }
void CanvasDrawTarget::setScissorRect(int x, int y, int width, int height) { canvas_.setScissorRect(x, y, width, height); }
Rect CanvasDrawTarget::getScissorRect() const { return canvas_.getScissorRect(); }
void CanvasDrawTarget::setBlendFunc(BlendFunc func) { canvas_.setBlendFunc(func); }
BlendFunc CanvasDrawTarget::getBlendFunc() const { return canvas_.getBlendFunc(); }

void CanvasDrawTarget::fillTriangles(const Point* points, int count, Color4F color)
{
    canvas_.fillTriangles(points, count, color);
}

void CanvasDrawTarget::fillTriangleFan(const Point* points, int count, Color4F color)
{
    canvas_.fillTriangleFan(points, count, color);
}

void CanvasDrawTarget::fillTriangleStrip(const Point* points, int count, Color4F color)
{
    canvas_.fillTriangleStrip(points, count, color);
}

void CanvasDrawTarget::drawLines(const Point* points, int count, float width, Color4F color)
{
    canvas_.drawLines(points, count, width, color);
}

void CanvasDrawTarget::drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color)
{
    canvas_.drawLineStrip(points, count, width, closed, color);
}

void CanvasDrawTarget::drawPoints(const Point* points, int count, float size, Color4F color)
{
    canvas_.drawPoints(points, count, size, color);
}

void CanvasDrawTarget::drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color)
{
    // The canvas has a vertex type of its own, so the corners are copied field by field, in the
    // same order.
    Canvas::TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i] = {corners[i].position, corners[i].u, corners[i].v};
    canvas_.drawTexturedQuad(texture, vertices, color);
}

std::vector<std::uint8_t> CanvasDrawTarget::readPixels() { return canvas_.getPixels(); }

} // namespace engine
