/*
 * Builds the vertices of small filled shapes and hands them to the engine's fan, strip and line
 * drawing in one colour. The vertex builders are separate from the draw functions, so the geometry
 * can be had without drawing. Dotted lines and circles first compute their dot centres and then
 * share the octagon drawing. Only the circle builders multiply by the content scale factor. Line
 * drawing sets up its shader itself and keeps the uniform locations between calls; the rectangle
 * helpers at the end are plain arithmetic.
 */
#include "generic/view/QVGenGuiDrawPrimitives.h"

#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/Director.h"
#include "generic/view/QVGenGuiUtils.h"

#include <algorithm>
#include <cmath>

using engine::Point;

namespace {

// 2π in single precision, as the circles step by it.
constexpr float fullTurn = 6.2831855f;
// More dots or segments than this are not a shape but a mistake; the cap
// keeps the temporary buffer from failing to allocate.
constexpr unsigned maxVertices = 1u << 20;

float contentScaleFactor()
{
    return engine::Director::shared().getContentScaleFactor();
}

// What drawLines keeps between calls: the program last used and its uniform
// locations, looked up again only when the program changes.
engine::GLProgram* linesProgram = nullptr;
// -1 is what GL reports for a uniform it does not find, and setting a uniform at -1 is ignored.
int colorLocation = -1;
int pointSizeLocation = -1;

} // namespace

// Goes around the rim from the leftmost vertex, so the eight points fill as a fan. Left and lower
// offsets round up and right and upper ones round down, which pulls the shape inwards onto whole
// coordinates: size 5 at (10, 10) spans 8 to 12, not 7.5 to 12.5.
std::array<Point, 8> octoPointVertices(Point p, float size)
{
    float r = 0.375f * size, h = 0.5f * size;
    return {Point(std::ceil(p.x - h), p.y),
            Point(std::ceil(p.x - r), std::ceil(p.y - r)),
            Point(p.x, std::ceil(p.y - h)),
            Point(std::floor(p.x + r), std::ceil(p.y - r)),
            Point(std::floor(p.x + h), p.y),
            Point(std::floor(p.x + r), std::floor(p.y + r)),
            Point(p.x, std::floor(p.y + h)),
            Point(std::ceil(p.x - r), std::floor(p.y + r))};
}

// No rounding here, so the diamond keeps its exact size: size 5 at (10, 10) spans 7.5 to 12.5.
std::array<Point, 4> diamondPointVertices(Point p, float size)
{
    float h = size / 2;
    return {Point(p.x - h, p.y), Point(p.x, p.y - h), Point(p.x + h, p.y), Point(p.x, p.y + h)};
}

void drawOctoPoints(const Point* points, unsigned count, float size, engine::Color4F color)
{
    if (!points)
        return;
    for (unsigned i = 0; i < count; ++i) {
        auto vertices = octoPointVertices(points[i], size);
        // The octagon is convex, so a fan from its first rim vertex covers it without a centre
        // vertex.
        engine::draw::fillTriangleFan(vertices.data(), 8, color);
    }
}

void drawDiamondPoints(const Point* points, unsigned count, float size, engine::Color4F color)
{
    if (!points)
        return;
    for (unsigned i = 0; i < count; ++i) {
        auto vertices = diamondPointVertices(points[i], size);
        engine::draw::fillTriangleFan(vertices.data(), 4, color);
    }
}

void drawDottedLine(Point start, Point end, unsigned dots, float dotSize, engine::Color4F color)
{
    if (dots == 0 || dots > maxVertices)
        return;
    engine::PointArray* centres = QVGenGuiUtils::getDottedLinePoints(start, end, dots);
    // The number of dots drawn comes from the returned array, not from `dots`.
    drawOctoPoints(centres->data(), static_cast<unsigned>(centres->count()), dotSize, color);
}

// Centre and radius are both scaled, so the whole circle grows about the origin: 4 dots, radius
// 10, centre (50, 50), angle 0 and scale 2 give (120, 100), (100, 120), (80, 100), (100, 80).
std::vector<Point> dottedCirclePoints(Point centre, float radius, float angle, unsigned dots)
{
    std::vector<Point> points;
    if (dots == 0 || dots > maxVertices)
        return points;
    float step = fullTurn / static_cast<float>(dots);
    float scale = contentScaleFactor();
    points.reserve(dots);
    for (unsigned i = 0; i < dots; ++i) {
        // Multiplying by the index, rather than adding the step each time, keeps rounding errors
        // from piling up around the circle.
        float a = static_cast<float>(i) * step + angle;
        points.emplace_back((radius * std::cos(a) + centre.x) * scale, (radius * std::sin(a) + centre.y) * scale);
    }
    return points;
}

void drawDottedCircle(Point centre, float radius, float angle, unsigned dots, float dotSize, engine::Color4F color)
{
    std::vector<Point> points = dottedCirclePoints(centre, radius, angle, dots);
    // A refused dot count arrives here as an empty vector, and nothing is drawn.
    drawOctoPoints(points.data(), static_cast<unsigned>(points.size()), dotSize, color);
}

std::vector<Point> solidCircleVertices(Point centre, float radius, unsigned segments)
{
    std::vector<Point> vertices;
    // `>=` rather than `>`, because one vertex more than `segments` is stored and the total must
    // stay within maxVertices.
    if (segments == 0 || segments >= maxVertices)
        return vertices;
    float step = fullTurn / static_cast<float>(segments);
    float scale = contentScaleFactor();
    vertices.reserve(segments + 1);
    // `<=` repeats the starting angle a full turn later, which closes the last side: 4 segments
    // give 5 vertices.
    for (unsigned i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) * step;
        vertices.emplace_back((radius * std::cos(a) + centre.x) * scale, (radius * std::sin(a) + centre.y) * scale);
    }
    return vertices;
}

void drawSolidCircle(Point centre, float radius, unsigned segments, engine::Color4F color)
{
    std::vector<Point> vertices = solidCircleVertices(centre, radius, segments);
    if (vertices.empty())
        return;
    engine::draw::fillTriangleFan(vertices.data(), static_cast<int>(vertices.size()), color);
}

void drawStripPoly(const Point* points, unsigned count, engine::Color4F color)
{
    if (!points || count > maxVertices)
        return;
    engine::draw::fillTriangleStrip(points, static_cast<int>(count), color);
}

void drawLines(const Point* points, unsigned count, engine::Color4F color)
{
    engine::draw::init();
    engine::GLProgram* program = engine::ShaderCache::shared().programForKey(engine::kShaderPositionUColor);
    if (!program || !points || count > maxVertices)
        return;
    if (program != linesProgram) {
        linesProgram = program;
        colorLocation = program->getUniformLocation("u_color");
        pointSizeLocation = program->getUniformLocation("u_pointSize");
    }
    // Uniforms are set on the program in use, so this has to come before the uploads below.
    program->use();
    program->setUniformsForBuiltins();
    float values[4] = {color.r, color.g, color.b, color.a};
    program->setUniformLocationWith4fv(colorLocation, values, 1);
    // Separate lines: every two points one segment; an odd last one unused.
    engine::draw::drawArrays(engine::draw::Primitive::Lines, points, static_cast<int>(count & ~1u));
    engine::addDrawCalls(1);
}

engine::Rect rectStandardize(engine::Rect r)
{
    float minX = r.origin.x, minY = r.origin.y;
    float maxX = r.origin.x + r.size.width, maxY = r.origin.y + r.size.height;
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Both sides move, so the size shrinks by twice the inset: (0, 0, 10, 10) inset by 2 and 3 becomes
// (2, 3, 6, 4). A negative inset enlarges the rectangle.
engine::Rect rectInset(engine::Rect r, float dx, float dy)
{
    return engine::Rect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

engine::Rect rectIntersection(engine::Rect a, engine::Rect b)
{
    // Without this test, rectangles lying apart would come out with a negative width or height
    // below.
    if (!a.intersectsRect(b))
        return engine::Rect();
    // The overlap runs from the larger minimum to the smaller maximum: (0, 0, 10, 10) and (6, 4,
    // 10, 10) give (6, 4, 4, 6).
    float minX = std::max(a.getMinX(), b.getMinX()), minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}
