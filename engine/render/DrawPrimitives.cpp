/*
 * Turns shape calls into geometry for the current draw target. The colour, line width and point
 * size are kept between calls and read when a shape is submitted, so they must be set before it.
 * Outlined rectangles and circles end in drawPoly and solid rectangles in drawSolidPoly, while
 * drawArrays takes its colour from the current program's uniform instead of the draw colour.
 */
#include "engine/render/DrawPrimitives.h"

#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"

#include <cmath>
#include <vector>

namespace engine::draw {

namespace {
bool initialised = false;
Color4F color{1, 1, 1, 1};
float width = 1;
float size = 1;

// Adds one to the draw call count when there is a target, so a shape should ask for it once per
// submission. Shapes built on another, such as drawRect, leave both the lookup and the counting to
// the function they end in.
DrawTarget* target()
{
    DrawTarget* current = currentDrawTarget();
    if (current)
        addDrawCalls(1);
    return current;
}
} // namespace

void init()
{
    if (initialised)
        return;
    // The program is made by the shader cache; looking it up here makes sure
    // it exists before the first draw.
    ShaderCache::shared().programForKey(kShaderPositionUColor);
    initialised = true;
}

void reinit()
{
    // init returns early while the flag is set, so it has to be cleared first.
    initialised = false;
    init();
}

bool isInitialised()
{
    return initialised;
}

void dropSetUpForTesting()
{
    initialised = false;
}

void drawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // Bytes map onto 0..1: 255 gives 1.0 and 51 gives 0.2. The float divisor matters, as integer
    // division would turn every value below 255 into 0.
    color = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void drawColor4F(float r, float g, float b, float a)
{
    color = {r, g, b, a};
}

Color4F getDrawColor()
{
    return color;
}

void lineWidth(float value)
{
    width = value;
}

float getLineWidth()
{
    return width;
}

void pointSize(float value)
{
    size = value;
}

float getPointSize()
{
    return size;
}

void drawPoint(Point point)
{
    drawPoints(&point, 1);
}

void drawPoints(const Point* points, unsigned count)
{
    if (DrawTarget* drawTo = target())
        drawTo->drawPoints(points, static_cast<int>(count), size, color);
}

void drawLine(Point origin, Point destination)
{
    Point points[2] = {origin, destination};
    if (DrawTarget* drawTo = target())
        drawTo->drawLines(points, 2, width, color);
}

void drawPoly(const Point* points, unsigned count, bool closed)
{
    if (DrawTarget* drawTo = target())
        drawTo->drawLineStrip(points, static_cast<int>(count), width, closed, color);
}

void drawSolidPoly(const Point* points, unsigned count, Color4F fill)
{
    if (DrawTarget* drawTo = target())
        drawTo->fillTriangleFan(points, static_cast<int>(count), fill);
}

void drawRect(Point origin, Point destination)
{
    // The corners go round the perimeter, so neighbours in the array share an edge: (0, 0) and (4,
    // 2) give (0, 0), (4, 0), (4, 2), (0, 2). Row by row, the outline would cross itself.
    Point points[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(points, 4, true);
}

void drawSolidRect(Point origin, Point destination, Color4F fill)
{
    // In perimeter order the fan from the first corner splits the rectangle along its diagonal
    // into two triangles that cover it exactly.
    Point points[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(points, 4, fill);
}

void drawCircle(Point centre, float radius, float angle, unsigned segments, bool lineToCentre)
{
    // With no segments the step below would be a division by zero.
    if (segments == 0)
        return;
    std::vector<Point> points;
    float step = 2 * static_cast<float>(M_PI) / static_cast<float>(segments);
    // The bound is inclusive, so the ring ends where it began and drawPoly need not close it: 4
    // segments give 5 points, at 0, 90, 180, 270 and 360 degrees past `angle`, which is itself in
    // radians.
    for (unsigned i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) * step + angle;
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    // Coming last, the centre adds one more segment, from the end of the ring inwards: a radius
    // drawn at `angle`.
    if (lineToCentre)
        points.push_back(centre);
    drawPoly(points.data(), static_cast<unsigned>(points.size()), false);
}

void drawArrays(Primitive mode, const Point* points, int count)
{
    DrawTarget* drawTo = currentDrawTarget();
    GLProgram* program = GLProgram::current();
    // The program is needed as much as the target, because the colour is read from its uniforms.
    if (!drawTo || !program || !points || count <= 0)
        return;
    auto value = program->getUniformValue(program->getUniformLocation("u_color"));
    Color4F fill{value[0], value[1], value[2], value[3]};
    switch (mode) {
    case Primitive::Lines:
        drawTo->drawLines(points, count, width, fill);
        break;
    case Primitive::LineStrip:
        drawTo->drawLineStrip(points, count, width, false, fill);
        break;
    case Primitive::LineLoop:
        drawTo->drawLineStrip(points, count, width, true, fill);
        break;
    case Primitive::Points: {
        float pointSizeValue = program->getUniformValue(program->getUniformLocation("u_pointSize"))[0];
        // A uniform of zero or less falls back to the size set with pointSize: 0 after
        // pointSize(3) draws points of 3.
        drawTo->drawPoints(points, count, pointSizeValue > 0 ? pointSizeValue : size, fill);
        break;
    }
    case Primitive::Triangles:
        drawTo->fillTriangles(points, count, fill);
        break;
    case Primitive::TriangleStrip:
        drawTo->fillTriangleStrip(points, count, fill);
        break;
    case Primitive::TriangleFan:
        drawTo->fillTriangleFan(points, count, fill);
        break;
    }
}

void fillTriangleFan(const Point* points, int count, Color4F fill)
{
    if (DrawTarget* drawTo = target())
        drawTo->fillTriangleFan(points, count, fill);
}

void fillTriangleStrip(const Point* points, int count, Color4F fill)
{
    if (DrawTarget* drawTo = target())
        drawTo->fillTriangleStrip(points, count, fill);
}

} // namespace engine::draw
