#include "engine/render/Canvas.h"

#include "engine/render/DrawingThreads.h"
#include "engine/render/Image.h"
#include "engine/render/Lanes.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr int maxCanvasSide = Canvas::maxSide;

float clamp01(float value)
{
    if (!(value > 0))
        return 0; // NaN as well
    return value < 1 ? value : 1;
}

// The nearest byte, halves rounded up (as lround does for these values):
// the difference of a value below 256 and its whole part is exact, so no
// library call is needed for it.
std::uint8_t toByte(float value)
{
    float scaled = clamp01(value) * 255;
    int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// What each byte of the canvas stands for when it is blended (byte / 255),
// looked up instead of divided for every channel of every pixel.
struct ByteValues {
    float of[256];
    ByteValues()
    {
        for (int i = 0; i < 256; ++i)
            of[i] = i / 255.0f;
    }
};
const ByteValues byteValues;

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

// `apply(p, source)` blends `source` (components clamped to 0..1) into the
// 4 bytes at `p`.
struct GeneralBlend {
    BlendFunc func;
    // No texel draws nothing under every blend.
    static constexpr std::uint8_t drawsNothingWithout = 0;
    // Each channel's result depends on that channel of the destination
    // alone unless a factor reads the destination's alpha.
    bool channelLocal() const
    {
        auto readsAlpha = [](unsigned name) {
            return name == blend::DST_ALPHA || name == blend::ONE_MINUS_DST_ALPHA;
        };
        return !readsAlpha(func.src) && !readsAlpha(func.dst);
    }
    // Blending off: source × 1 + destination × 0.
    bool ignoresDestination(const float*) const { return func.src == blend::ONE && func.dst == blend::ZERO; }
    void apply(std::uint8_t* p, lanes::Floats source) const
    {
        const float channels[4] = {source[0], source[1], source[2], source[3]};
        apply(p, channels);
    }
    void apply(std::uint8_t* p, const float* source) const
    {
        float destination[4] = {byteValues.of[p[0]], byteValues.of[p[1]], byteValues.of[p[2]], byteValues.of[p[3]]};
        for (int k = 0; k < 4; ++k)
            p[k] = toByte(source[k] * factor(func.src, source, destination, k) +
                          destination[k] * factor(func.dst, source, destination, k));
    }
};

// Over: source × (1 or its alpha) + destination × (1 − source alpha), the
// blend of nearly everything drawn. A source that is fully transparent
// (and, with a factor of one, black) leaves every byte as it is: each byte
// read as a value and written back is the same byte.
template <bool SourceTimesAlpha>
struct OverBlend {
    bool channelLocal() const { return true; }
    // A texel draws nothing without a byte that is not 0 (or, times its
    // alpha, without an alpha that is not 0): the texture's tile marks.
    static constexpr std::uint8_t drawsNothingWithout =
        SourceTimesAlpha ? Texture2D::markAlpha : Texture2D::markAnyByte;
    // An opaque source: destination × (1 − 1) adds nothing.
    bool ignoresDestination(const float* source) const { return source[3] == 1; }
    void apply(std::uint8_t* p, const float* source) const
    {
        apply(p, lanes::Floats{source[0], source[1], source[2], source[3]});
    }
    void apply(std::uint8_t* p, lanes::Floats source) const
    {
        const float alpha = source[3];
        if (alpha == 0 && (SourceTimesAlpha || (source[0] == 0 && source[1] == 0 && source[2] == 0)))
            return;
        const float sourceFactor = SourceTimesAlpha ? alpha : 1;
        const float destinationFactor = 1 - alpha;
        // The alpha channel's source factor is its own alpha as well.
        const lanes::Floats destination{byteValues.of[p[0]], byteValues.of[p[1]], byteValues.of[p[2]],
                                        byteValues.of[p[3]]};
        lanes::storeBytes(p, source * lanes::all(sourceFactor) + destination * lanes::all(destinationFactor));
    }
};

// Calls `draw` with the blend for `func`.
template <class Draw>
void withBlend(BlendFunc func, const Draw& draw)
{
    if (func.dst == blend::ONE_MINUS_SRC_ALPHA && func.src == blend::ONE)
        draw(OverBlend<false>{});
    else if (func.dst == blend::ONE_MINUS_SRC_ALPHA && func.src == blend::SRC_ALPHA)
        draw(OverBlend<true>{});
    else
        draw(GeneralBlend{func});
}

// `count` pixels from `p` become the four bytes: sixteen pixels at a time
// from a block of them, then one at a time.
void fillRun(std::uint8_t* p, const std::uint8_t (&bytes)[4], int count)
{
    std::uint8_t sixteen[64];
    for (int i = 0; i < 16; ++i)
        std::memcpy(sixteen + i * 4, bytes, 4);
    for (; count >= 16; count -= 16, p += 64)
        std::memcpy(p, sixteen, 64);
    for (; count > 0; --count, p += 4)
        std::memcpy(p, bytes, 4);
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

// The first x in [low, high] where `holds` (false, then true along the
// range) is true, or high + 1 where it is nowhere; looked for from `near`
// outwards by doubling steps, then halving them.
template <class Holds>
int firstWhere(int low, int high, int near, const Holds& holds)
{
    int at = std::clamp(near, low, high);
    int no, yes; // holds(no) is false (or no is low - 1), holds(yes) true (or yes is high + 1)
    if (holds(at)) {
        yes = at;
        int step = 1;
        while (yes - step >= low && holds(yes - step)) {
            yes -= step;
            step *= 2;
        }
        no = std::max(yes - step, low - 1);
    } else {
        no = at;
        int step = 1;
        while (no + step <= high && !holds(no + step)) {
            no += step;
            step *= 2;
        }
        yes = std::min(no + step, high + 1);
    }
    while (yes - no > 1) {
        const int middle = no + (yes - no) / 2;
        (holds(middle) ? yes : no) = middle;
    }
    return yes;
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 0, maxCanvasSide)), height_(std::clamp(height, 0, maxCanvasSide)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0)
{
    bands_.threads = DrawingThreads::defaultCount();
}

void Canvas::setDrawingBands(DrawingBands bands)
{
    bands.threads = std::clamp(bands.threads, 1, DrawingThreads::most);
    bands.leastPixels = std::max(bands.leastPixels, 0);
    bands.leastRows = std::max(bands.leastRows, 1);
    bands.bandsForEachThread = std::max(bands.bandsForEachThread, 1);
    bands_ = bands;
}

Canvas::Pass Canvas::directPass()
{
    if (channelTables_.empty())
        channelTables_.push_back(std::make_unique<ChannelTable>());
    return {clipBounds(), state_.getBlendFunc(), channelTables_[0].get()};
}

void Canvas::clear(Color4F color)
{
    if (recording_)
        recordClear(color);
    else
        clearBounds(clipBounds(), color);
}

void Canvas::clearBounds(PixelBounds bounds, Color4F color)
{
    std::uint8_t bytes[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (int y = bounds.minY; y <= bounds.maxY; ++y)
        fillRun(pixelBytes(bounds.minX, y), bytes, bounds.maxX - bounds.minX + 1);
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

Canvas::PixelBounds Canvas::clipBounds() const
{
    PixelBounds bounds{0, 0, width_ - 1, height_ - 1};
    if (state_.isScissorEnabled()) {
        const DrawState::PixelRect& scissor = state_.getScissorPixels();
        bounds.minX = std::max(bounds.minX, scissor.x);
        bounds.minY = std::max(bounds.minY, scissor.y);
        bounds.maxX = std::min(bounds.maxX, scissor.x + scissor.width - 1);
        bounds.maxY = std::min(bounds.maxY, scissor.y + scissor.height - 1);
    }
    return bounds;
}

std::uint8_t* Canvas::pixelBytes(int x, int y)
{
    return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
}

Canvas::PixelBounds Canvas::triangleBounds(PixelBounds bounds, Point a, Point b, Point c)
{
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Pixel x is covered when x + 0.5 lies in [minX, maxX].
    auto toPixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0f, float(maxCanvasSide))); };
    return {std::max(bounds.minX, toPixel(std::ceil(minX - 0.5f))), std::max(bounds.minY, toPixel(std::ceil(minY - 0.5f))),
            std::min(bounds.maxX, toPixel(std::floor(maxX - 0.5f))), std::min(bounds.maxY, toPixel(std::floor(maxY - 0.5f)))};
}

// Calls shade(y, first, last, edges) for the run of covered pixels of each
// row, where edges.at(x, w) gives the three edge functions at the centre of
// pixel x of the row (w[0] for the edge facing the first vertex, w[1] the
// second and w[2] the third, after the triangle is made counter-clockwise:
// the barycentric weights times edges.area).
//
// Each edge function, evaluated along a row, is monotonic in x (a constant
// minus a constant times the pixel centre's distance, each step rounded
// monotonically), so the pixels of a row an edge passes are those from a
// boundary on, those up to one, or all or none (a level edge), and the
// pixels a triangle covers in a row are one run: between the boundaries.
// Each boundary is looked for from where it was in the row before, by
// doubling steps and then halving them, with the same exact test of a
// pixel as ever; pixels of the bounding box are not visited one by one.
template <class Shade>
void Canvas::rasterise(PixelBounds clip, Point a, Point b, Point c, const Shade& shade)
{
    double area = edge(a, b, c);
    if (!(std::fabs(area) > 0) || !std::isfinite(area))
        return; // degenerate, or NaN coordinates
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const PixelBounds box = triangleBounds(clip, a, b, c);
    const int x0 = box.minX, x1 = box.maxX, y0 = box.minY, y1 = box.maxY;
    if (x0 > x1)
        return;
    const Point* from[3] = {&b, &c, &a};
    const Point* to[3] = {&c, &a, &b};
    bool ties[3];
    // Where an edge fails, the side its passing pixels lie on: edge(p, q, .)
    // falls as x grows when q is above p, rises when below, and is the same
    // all along the row when level (then a failing row is empty).
    int towards[3];
    RowEdges edges;
    edges.area = area;
    for (int i = 0; i < 3; ++i) {
        ties[i] = ownsTies(*from[i], *to[i]);
        double rise = double(to[i]->y) - from[i]->y;
        towards[i] = rise > 0 ? -1 : rise < 0 ? 1 : 0;
        edges.rise[i] = rise;
        edges.fromX[i] = from[i]->x;
    }
    // Each edge's boundary in the last row: where to look first in the next.
    int boundary[3] = {x0, x0, x0};
    for (int y = y0; y <= y1; ++y) {
        // edge() at a pixel centre of this row: its first product is the
        // same all along the row.
        const float centreY = y + 0.5f;
        for (int i = 0; i < 3; ++i)
            edges.row[i] = (double(to[i]->x) - from[i]->x) * (double(centreY) - from[i]->y);
        int first = x0, last = x1;
        for (int i = 0; i < 3 && first <= last; ++i) {
            auto passes = [&](int x) {
                const double w = edges.at(x, i);
                return w > 0 || (w == 0 && ties[i]);
            };
            if (towards[i] == 0) {
                if (!passes(x0))
                    first = x1 + 1;
            } else if (towards[i] > 0) {
                boundary[i] = firstWhere(first, last, boundary[i], passes);
                first = boundary[i];
            } else {
                boundary[i] = firstWhere(first, last, boundary[i], [&](int x) { return !passes(x); }) - 1;
                last = boundary[i];
            }
        }
        if (first <= last)
            shade(y, first, last, edges);
    }
}

void Canvas::fillDeviceTriangle(const Pass& pass, Point a, Point b, Point c, Color4F color)
{
    const float source[4] = {clamp01(color.r), clamp01(color.g), clamp01(color.b), clamp01(color.a)};
    fillDeviceTriangle(pass, a, b, c, source);
}

// The channel table is the blend itself applied to every byte value once,
// then looked up for every pixel. A table pays for its 256 blends only on
// larger areas; one kept from the last triangle of the same colour and
// blend is free.
constexpr int channelTableSpan = 64;

template <class Blender>
const Canvas::ChannelTable& Canvas::channelTable(const Pass& pass, const Blender& blender, const float (&source)[4])
{
    const BlendFunc func = pass.blend;
    ChannelTable& table = *pass.table;
    if (table.made && table.blend.src == func.src && table.blend.dst == func.dst &&
        std::memcmp(table.source, source, sizeof source) == 0)
        return table;
    table.blend = func;
    std::memcpy(table.source, source, sizeof source);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t pixel[4] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
        blender.apply(pixel, source);
        for (int k = 0; k < 4; ++k)
            table.of[k][i] = pixel[k];
    }
    table.made = true;
    return table;
}

void Canvas::fillDeviceTriangle(const Pass& pass, Point a, Point b, Point c, const float (&source)[4])
{
    withBlend(pass.blend, [&](const auto& blender) {
        // Where the blend's result does not depend on what is below (an
        // opaque colour drawn over, or drawn with blending off), it is the
        // same four bytes for every pixel: blended once onto anything.
        std::uint8_t same[4] = {0, 0, 0, 0};
        const bool constant = blender.ignoresDestination(source);
        if (constant)
            blender.apply(same, source);
        const ChannelTable* table = nullptr;
        int blended = 0;
        rasterise(pass.clip, a, b, c, [&](int y, int first, int last, const RowEdges&) {
            std::uint8_t* p = pixelBytes(first, y);
            if (constant) {
                fillRun(p, same, last - first + 1);
                return;
            }
            blended += last - first + 1;
            if (!table && blender.channelLocal() && blended >= channelTableSpan)
                table = &channelTable(pass, blender, source);
            if (table) {
                // Runs of one colour below (most of a background) are
                // looked up once.
                std::uint8_t before[4] = {p[0], p[1], p[2], p[3]};
                std::uint8_t after[4] = {table->of[0][p[0]], table->of[1][p[1]], table->of[2][p[2]],
                                         table->of[3][p[3]]};
                for (int x = first; x <= last; ++x, p += 4) {
                    if (std::memcmp(p, before, 4) != 0) {
                        std::memcpy(before, p, 4);
                        for (int k = 0; k < 4; ++k)
                            after[k] = table->of[k][p[k]];
                    }
                    std::memcpy(p, after, 4);
                }
            } else {
                for (int x = first; x <= last; ++x, p += 4)
                    blender.apply(p, source);
            }
        });
    });
}

void Canvas::fillTriangles(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    beginSolidCall(color);
    for (int i = 0; i + 2 < count; i += 3)
        solidTriangle(t.apply(points[i]), t.apply(points[i + 1]), t.apply(points[i + 2]), color);
    endSolidCall();
    ++drawCalls_;
}

void Canvas::fillTriangleFan(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    beginSolidCall(color);
    Point centre = t.apply(points[0]);
    for (int i = 1; i + 1 < count; ++i)
        solidTriangle(centre, t.apply(points[i]), t.apply(points[i + 1]), color);
    endSolidCall();
    ++drawCalls_;
}

void Canvas::fillTriangleStrip(const Point* points, int count, Color4F color)
{
    if (!points || count < 3)
        return;
    const AffineTransform& t = getTransform();
    beginSolidCall(color);
    for (int i = 0; i + 2 < count; ++i)
        solidTriangle(t.apply(points[i]), t.apply(points[i + 1]), t.apply(points[i + 2]), color);
    endSolidCall();
    ++drawCalls_;
}

void Canvas::drawLines(const Point* points, int count, float width, Color4F color)
{
    if (!points || count < 2)
        return;
    const AffineTransform& t = getTransform();
    beginSolidCall(color);
    for (int i = 0; i + 1 < count; i += 2) {
        Point quad[4];
        if (!geometry::lineQuad(t.apply(points[i]), t.apply(points[i + 1]), width, quad))
            continue;
        solidTriangle(quad[0], quad[1], quad[2], color);
        solidTriangle(quad[1], quad[3], quad[2], color);
    }
    endSolidCall();
    ++drawCalls_;
}

void Canvas::drawLineStrip(const Point* points, int count, float width, bool closed, Color4F color)
{
    std::vector<Point> pairs = geometry::lineStripSegments(points, count, closed);
    drawLines(pairs.data(), static_cast<int>(pairs.size()), width, color);
}

void Canvas::drawPoints(const Point* points, int count, float size, Color4F color)
{
    if (!points || count < 1)
        return;
    const AffineTransform& t = getTransform();
    beginSolidCall(color);
    for (int i = 0; i < count; ++i) {
        Point quad[4];
        geometry::pointQuad(t.apply(points[i]), size, quad);
        solidTriangle(quad[0], quad[1], quad[2], color);
        solidTriangle(quad[1], quad[3], quad[2], color);
    }
    endSolidCall();
    ++drawCalls_;
}

void Canvas::drawTexturedQuad(const Texture2D& texture, const TexturedVertex (&corners)[4], Color4F color)
{
    ++drawCalls_;
    if (!texture.hasTexels())
        return; // lost with the context and not rebuilt: nothing to show
    const AffineTransform& t = getTransform();
    TexturedVertex device[4];
    for (int i = 0; i < 4; ++i)
        device[i] = {t.apply(corners[i].position), corners[i].u, corners[i].v};
    if (recording_)
        recordTexturedQuad(texture, device, color);
    else
        drawDeviceTexturedQuad(directPass(), texture, device, color);
}

// Bounds on the barycentric weights the rasteriser computes at the pixel
// centres of a triangle's bounds: `largest` on their size, and `error` on
// how far each may lie from the exact weight of its pixel centre (the
// rounding of the edge functions' differences, products and difference in
// doubles, of the division by the area, and of the float). Each edge
// function is at most the sum of its two products' sizes; the factors
// above 1 cover the rounding of these bounds themselves. Infinite or NaN
// for coordinates that are, or bounds that overflow.
Canvas::WeightBounds Canvas::weightBounds(PixelBounds clip, Point a, Point b, Point c)
{
    constexpr double doubleEpsilon = 0x1p-53, floatEpsilon = 0x1p-24;
    const PixelBounds box = triangleBounds(clip, a, b, c);
    if (box.minX > box.maxX || box.minY > box.maxY)
        return {0, 0}; // no pixel
    const double area = std::fabs(edge(a, b, c));
    const Point corner[3] = {a, b, c};
    double largestProducts = 0;
    // Each edge from either of its ends: the rasteriser turns a clockwise
    // triangle round.
    for (int i = 0; i < 3; ++i)
        for (int end = 0; end < 2; ++end) {
            const Point from = corner[(i + end) % 3], to = corner[(i + 1 - end) % 3];
            const double across = std::max(std::fabs(box.minX + 0.5 - from.x), std::fabs(box.maxX + 0.5 - from.x));
            const double up = std::max(std::fabs(box.minY + 0.5 - from.y), std::fabs(box.maxY + 0.5 - from.y));
            largestProducts = std::max(largestProducts, (std::fabs(double(to.x) - from.x) * up +
                                                         std::fabs(double(to.y) - from.y) * across) *
                                                            1.01);
        }
    const double areaProducts =
        (std::fabs((double(b.x) - a.x) * (double(c.y) - a.y)) + std::fabs((double(b.y) - a.y) * (double(c.x) - a.x))) *
        1.01;
    const double areaError = 4.01 * doubleEpsilon * areaProducts;
    const double largest = largestProducts / area * 1.01;
    if (!(areaError < area / 2))
        return {largest, std::numeric_limits<double>::infinity()};
    const double edgeError = 4.01 * doubleEpsilon * largestProducts;
    const double error = (floatEpsilon + doubleEpsilon) * largest +
                         1.01 * (edgeError / area + largest * areaError / (area - areaError)) + 1e-37;
    return {largest, error};
}

namespace {

// The texels a sample of texture coordinates in [low, high] (times the
// texture's size) may read along one side of `side` texels: the nearest
// one, or the two that linear filtering mixes; clamped to the texture as
// sampling clamps them. Only for coordinates well inside the range of int.
void texelRange(double low, double high, int side, bool linear, int& first, int& last)
{
    if (linear) {
        low -= 0.5;
        high -= 0.5;
    }
    // Clamped first: the whole part of a value from 0 on is its floor.
    auto clamped = [&](double at) { return static_cast<int>(std::clamp(at, 0.0, double(side - 1))); };
    first = clamped(low);
    last = clamped(linear ? high + 1 : high);
}

} // namespace

void Canvas::drawDeviceTexturedQuad(const Pass& pass, const Texture2D& texture, const TexturedVertex (&corners)[4],
                                    Color4F color)
{
    const int wide = texture.getPixelsWide(), high = texture.getPixelsHigh();
    const bool linear = texture.isAntiAliased();
    // The two triangles, each with the bounds of its weights and the sizes
    // of its texture coordinates (times the texture's size).
    struct Half {
        const TexturedVertex* v[3];
        WeightBounds bounds;
        double across = 0, down = 0;
    };
    Half halves[2] = {{{&corners[0], &corners[1], &corners[2]}, {}}, {{&corners[1], &corners[3], &corners[2]}, {}}};
    for (Half& half : halves) {
        half.bounds = weightBounds(pass.clip, half.v[0]->position, half.v[1]->position, half.v[2]->position);
        for (const TexturedVertex* vertex : half.v) {
            half.across += std::fabs(vertex->u) * wide;
            half.down += std::fabs(vertex->v) * high;
        }
    }
    // A texture of one texel value samples as that value wherever its
    // coordinates are finite (linear filtering mixes equal texels; the
    // nearest texel is clamped to the texture): the quad is a flat colour,
    // the texel times `color`, covering the same pixels.
    auto staysFinite = [](const Half& half) {
        return half.bounds.largest * 1.01 * (half.across + half.down) < 1e30;
    };
    if (texture.isUniform() && (!linear || (staysFinite(halves[0]) && staysFinite(halves[1])))) {
        const std::uint8_t* t = texture.getTexels().data();
        const float source[4] = {clamp01(t[0] / 255.0f * color.r), clamp01(t[1] / 255.0f * color.g),
                                 clamp01(t[2] / 255.0f * color.b), clamp01(t[3] / 255.0f * color.a)};
        fillDeviceTriangle(pass, corners[0].position, corners[1].position, corners[2].position, source);
        fillDeviceTriangle(pass, corners[1].position, corners[3].position, corners[2].position, source);
        return;
    }
    // Pixels in a block of a row whose samples can only read texels that
    // the blend draws as nothing (transparent black drawn over) are passed
    // over. Along the row the exact texture coordinates are linear, so in a
    // block they lie between those at its ends; the computed ones are
    // within the error bound of the exact ones.
    constexpr int block = 8;
    constexpr double floatEpsilon = 0x1p-24;
    const lanes::Floats tint{color.r, color.g, color.b, color.a};
    auto draw = [&](const Half& half, const auto& blender) {
        const TexturedVertex& a = *half.v[0];
        const TexturedVertex* vb = half.v[1];
        const TexturedVertex* vc = half.v[2];
        Point pa = a.position, pb = vb->position, pc = vc->position;
        // rasterise may swap b and c to make the triangle counter-clockwise;
        // keep the texture coordinates with their vertices.
        if (edge(pa, pb, pc) < 0)
            std::swap(vb, vc);
        auto coordinates = [&](const RowEdges& edges, int x, float& u, float& v) {
            double w[3];
            edges.at(x, w);
            const float wa = float(w[0] / edges.area), wb = float(w[1] / edges.area), wc = float(w[2] / edges.area);
            u = a.u * wa + vb->u * wb + vc->u * wc;
            v = a.v * wa + vb->v * wb + vc->v * wc;
        };
        // How far a coordinate times the texture's size may be from its
        // exact value: the weights' errors and the rounding of the three
        // products and two sums (four float epsilons of their sizes at
        // most), twice over.
        const double perUnit = 2 * (half.bounds.error + 4 * floatEpsilon * half.bounds.largest);
        const double errorAcross = half.across * perUnit, errorDown = half.down * perUnit;
        const std::uint8_t mark = blender.drawsNothingWithout;
        const bool passing = mark != 0 && errorAcross < 0.25 && errorDown < 0.25;
        // The texture coordinates at pixel x of a row in doubles, without
        // the weights' rounding to floats: within the same bound of the
        // exact ones.
        auto closer = [&](const RowEdges& edges, int x, double& u, double& v) {
            double w[3];
            edges.at(x, w);
            u = (a.u * w[0] + vb->u * w[1] + vc->u * w[2]) / edges.area;
            v = (a.v * w[0] + vb->v * w[1] + vc->v * w[2]) / edges.area;
        };
        rasterise(pass.clip, pa, pb, pc, [&](int y, int first, int last, const RowEdges& edges) {
            std::uint8_t* row = pixelBytes(0, y);
            auto shade = [&](int x) {
                float u, v;
                coordinates(edges, x, u, v);
                lanes::Floats texel;
                if (!texture.template sampleUnlessBlank<std::decay_t<decltype(blender)>::drawsNothingWithout>(u, v,
                                                                                                            texel))
                    return;
                blender.apply(row + static_cast<std::size_t>(x) * 4, lanes::clamp01(texel * tint));
            };
            if (!passing) {
                for (int x = first; x <= last; ++x)
                    shade(x);
                return;
            }
            // The exact coordinates between the run's ends, from the ends
            // in doubles (each within the bound of its exact value, and
            // their interpolation rounded far less than the slack).
            double ends[2][2];
            closer(edges, first, ends[0][0], ends[0][1]);
            closer(edges, last, ends[1][0], ends[1][1]);
            const double sizes[2] = {double(wide), double(high)};
            const double errors[2] = {errorAcross, errorDown};
            const double length = last > first ? double(last - first) : 1;
            // The texels along one axis that a sample between pixels `from`
            // and `to` may read; false where the coordinates are too large
            // (or NaN) to tell.
            auto texels = [&](int axis, int from, int to, int& firstTexel, int& lastTexel) {
                const double start = ends[0][axis], change = ends[1][axis] - start;
                const double atFrom = (start + change * ((from - first) / length)) * sizes[axis];
                const double atTo = (start + change * ((to - first) / length)) * sizes[axis];
                const double slack = 1e-9 * (std::fabs(start) + std::fabs(ends[1][axis]) + 1) * sizes[axis];
                const double lowest = std::min(atFrom, atTo) - 2 * errors[axis] - slack;
                const double highest = std::max(atFrom, atTo) + 2 * errors[axis] + slack;
                const double size = std::max(std::fabs(lowest), std::fabs(highest));
                if (!(size < 1e8))
                    return false;
                // The sample's own product and difference in floats.
                const double rounding = 4 * floatEpsilon * (size + 1);
                texelRange(lowest - rounding, highest + rounding, axis ? high : wide, linear, firstTexel, lastTexel);
                return true;
            };
            // The rows of texels the whole run may read (for the blocks as
            // well: a block reads no other), then whether every texel a
            // sample between pixels `from` and `to` may read lacks the mark.
            int firstRow, lastRow;
            if (!texels(1, first, last, firstRow, lastRow)) {
                for (int x = first; x <= last; ++x)
                    shade(x);
                return;
            }
            auto drawsNothing = [&](int from, int to) {
                int firstColumn, lastColumn;
                return texels(0, from, to, firstColumn, lastColumn) &&
                       !texture.anyTileMarked(firstColumn, firstRow, lastColumn, lastRow, mark);
            };
            if (drawsNothing(first, last))
                return;
            for (int from = first; from <= last; from += block) {
                const int to = std::min(from + block - 1, last);
                if (drawsNothing(from, to))
                    continue;
                for (int x = from; x <= to; ++x)
                    shade(x);
            }
        });
    };
    withBlend(pass.blend, [&](const auto& blender) {
        for (const Half& half : halves)
            draw(half, blender);
    });
}

} // namespace engine
