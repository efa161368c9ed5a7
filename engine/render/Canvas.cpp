#include "engine/render/Canvas.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr int maxCanvasSide = Canvas::maxSide;

float clamp01(float value)
{
    if (!(value > 0))
        return 0; // NaN as well
    return value < 1 ? value : 1;
}

std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(clamp01(value) * 255));
}

// The factor of one channel (`k` 0..2 colour, 3 alpha) for a GL blend factor.
float factor(unsigned name, const float* source, const float* destination, int k)
{
    switch (name) {
    case blend::ZERO:
        return 0;
    case blend::ONE:
        return 1;
    case blend::SRC_COLOR:
        return source[k];
    case blend::ONE_MINUS_SRC_COLOR:
        return 1 - source[k];
    case blend::SRC_ALPHA:
        return source[3];
    case blend::ONE_MINUS_SRC_ALPHA:
        return 1 - source[3];
    case blend::DST_ALPHA:
        return destination[3];
    case blend::ONE_MINUS_DST_ALPHA:
        return 1 - destination[3];
    case blend::DST_COLOR:
        return destination[k];
    case blend::ONE_MINUS_DST_COLOR:
        return 1 - destination[k];
    default:
        // An unknown factor behaves as GL_ONE so that drawing stays visible.
        return 1;
    }
}

// In doubles: a triangle far outside the canvas (a node scaled up a lot)
// must still clip, not overflow into infinities.
double edge(Point a, Point b, Point p)
{
    return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
}

// Top-left rule for a counter-clockwise triangle with y upwards: a pixel
// centre exactly on an edge belongs to the triangle only for left edges
// (going down) and top edges (going left), so neighbours never both take it.
bool ownsTies(Point a, Point b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0 || (dy == 0 && dx < 0);
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 0, maxCanvasSide)), height_(std::clamp(height, 0, maxCanvasSide)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0), transforms_(1)
{
}

void Canvas::clear(Color4F color)
{
    PixelBounds bounds = clipBounds();
    std::uint8_t bytes[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (int y = bounds.minY; y <= bounds.maxY; ++y)
        for (int x = bounds.minX; x <= bounds.maxX; ++x)
            std::copy(bytes, bytes + 4, &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]);
}

Color4B Canvas::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> Canvas::copyPixelsTopDown() const
{
    std::vector<std::uint8_t> result(pixels_.size());
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels_[static_cast<std::size_t>(height_ - 1 - y) * row], row, &result[y * row]);
    return result;
}

Image* Canvas::newImage(bool premultipliedAlpha) const
{
    Image* image = Image::create();
    image->initWithRawData(copyPixelsTopDown(), width_, height_, premultipliedAlpha);
    return image;
}

bool Canvas::saveToPngFile(const std::string& path) const
{
    return newImage()->saveToPngFile(path);
}

void Canvas::pushTransform()
{
    transforms_.push_back(transforms_.back());
}

void Canvas::popTransform()
{
    assert(transforms_.size() > 1 && "popTransform without a matching pushTransform");
    if (transforms_.size() > 1)
        transforms_.pop_back();
}

void Canvas::setScissorRect(int x, int y, int width, int height)
{
    scissorX_ = x;
    scissorY_ = y;
    scissorWidth_ = std::max(0, width);
    scissorHeight_ = std::max(0, height);
}

Rect Canvas::getScissorRect() const
{
    return Rect(static_cast<float>(scissorX_), static_cast<float>(scissorY_), static_cast<float>(scissorWidth_),
                static_cast<float>(scissorHeight_));
}

Canvas::PixelBounds Canvas::clipBounds() const
{
    PixelBounds bounds{0, 0, width_ - 1, height_ - 1};
    if (scissorEnabled_) {
        bounds.minX = std::max(bounds.minX, scissorX_);
        bounds.minY = std::max(bounds.minY, scissorY_);
        bounds.maxX = std::min(bounds.maxX, scissorX_ + scissorWidth_ - 1);
        bounds.maxY = std::min(bounds.maxY, scissorY_ + scissorHeight_ - 1);
    }
    return bounds;
}

void Canvas::blendPixel(int x, int y, Color4F color)
{
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    float source[4] = {clamp01(color.r), clamp01(color.g), clamp01(color.b), clamp01(color.a)};
    float destination[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    for (int k = 0; k < 4; ++k)
        p[k] = toByte(source[k] * factor(blend_.src, source, destination, k) +
                      destination[k] * factor(blend_.dst, source, destination, k));
}

// Calls shade(x, y, wa, wb, wc) for every covered pixel, with the
// barycentric weights of the pixel centre.
template <class Shade>
void Canvas::rasterise(Point a, Point b, Point c, const Shade& shade)
{
    double area = edge(a, b, c);
    if (!(std::fabs(area) > 0) || !std::isfinite(area))
        return; // degenerate, or NaN coordinates
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    PixelBounds bounds = clipBounds();
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Pixel x is covered when x + 0.5 lies in [minX, maxX].
    auto toPixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0f, float(maxCanvasSide))); };
    int x0 = std::max(bounds.minX, toPixel(std::ceil(minX - 0.5f)));
    int x1 = std::min(bounds.maxX, toPixel(std::floor(maxX - 0.5f)));
    int y0 = std::max(bounds.minY, toPixel(std::ceil(minY - 0.5f)));
    int y1 = std::min(bounds.maxY, toPixel(std::floor(maxY - 0.5f)));
    bool tieA = ownsTies(b, c), tieB = ownsTies(c, a), tieC = ownsTies(a, b);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Point p(x + 0.5f, y + 0.5f);
            double wa = edge(b, c, p), wb = edge(c, a, p), wc = edge(a, b, p);
            if (wa < 0 || wb < 0 || wc < 0)
                continue;
            if ((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC))
                continue;
            shade(x, y, float(wa / area), float(wb / area), float(wc / area));
        }
    }
}

void Canvas::fillDeviceTriangle(Point a, Point b, Point c, Color4F color)
{
    rasterise(a, b, c, [&](int x, int y, float, float, float) { blendPixel(x, y, color); });
}

void Canvas::fillTriangles(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    for (int i = 0; i + 2 < count; i += 3)
        fillDeviceTriangle(t.apply(points[i]), t.apply(points[i + 1]), t.apply(points[i + 2]), color);
    ++drawCalls_;
}

void Canvas::fillTriangleFan(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    Point centre = t.apply(points[0]);
    for (int i = 1; i + 1 < count; ++i)
        fillDeviceTriangle(centre, t.apply(points[i]), t.apply(points[i + 1]), color);
    ++drawCalls_;
}

void Canvas::fillTriangleStrip(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    for (int i = 0; i + 2 < count; ++i)
        fillDeviceTriangle(t.apply(points[i]), t.apply(points[i + 1]), t.apply(points[i + 2]), color);
    ++drawCalls_;
}

void Canvas::drawLines(const Point* points, int count, float width, Color4F color)
{
    if (!points || count < 2)
        return;
    const AffineTransform& t = getTransform();
    float half = std::max(1.0f, width) / 2;
    for (int i = 0; i + 1 < count; i += 2) {
        Point a = t.apply(points[i]), b = t.apply(points[i + 1]);
        Point direction = b - a;
        float length = direction.length();
        if (!(length > 0))
            continue;
        Point normal = Point(-direction.y, direction.x) * (half / length);
        Point quad[4] = {a + normal, a - normal, b + normal, b - normal};
        fillDeviceTriangle(quad[0], quad[1], quad[2], color);
        fillDeviceTriangle(quad[1], quad[3], quad[2], color);
    }
    ++drawCalls_;
}

void Canvas::drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color)
{
    if (!points || count < 2)
        return;
    std::vector<Point> pairs;
    pairs.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i + 1 < count; ++i) {
        pairs.push_back(points[i]);
        pairs.push_back(points[i + 1]);
    }
    if (closed) {
        pairs.push_back(points[count - 1]);
        pairs.push_back(points[0]);
    }
    drawLines(pairs.data(), static_cast<int>(pairs.size()), width, color);
}

void Canvas::drawPoints(const Point* points, int count, float size, Color4F color)
{
    if (!points || count < 1)
        return;
    const AffineTransform& t = getTransform();
    float half = std::max(1.0f, size) / 2;
    for (int i = 0; i < count; ++i) {
        Point p = t.apply(points[i]);
        Point bl(p.x - half, p.y - half), br(p.x + half, p.y - half), tl(p.x - half, p.y + half),
            tr(p.x + half, p.y + half);
        fillDeviceTriangle(bl, br, tl, color);
        fillDeviceTriangle(br, tr, tl, color);
    }
    ++drawCalls_;
}

void Canvas::drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color)
{
    ++drawCalls_;
    if (!texture.hasTexels())
        return; // lost with the context and not rebuilt: nothing to show
    const AffineTransform& t = getTransform();
    auto draw = [&](const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c) {
        Point pa = t.apply(a.position), pb = t.apply(b.position), pc = t.apply(c.position);
        // rasterise may swap b and c to make the triangle counter-clockwise;
        // keep the texture coordinates with their vertices.
        const TexturedVertex* vb = &b;
        const TexturedVertex* vc = &c;
        if (edge(pa, pb, pc) < 0)
            std::swap(vb, vc);
        rasterise(pa, pb, pc, [&](int x, int y, float wa, float wb, float wc) {
            float u = a.u * wa + vb->u * wb + vc->u * wc;
            float v = a.v * wa + vb->v * wb + vc->v * wc;
            Color4F texel = texture.sample(u, v);
            blendPixel(x, y, {texel.r * color.r, texel.g * color.g, texel.b * color.b, texel.a * color.a});
        });
    };
    draw(corners[0], corners[1], corners[2]);
    draw(corners[1], corners[3], corners[2]);
}

} // namespace engine
