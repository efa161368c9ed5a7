/*
 * Pins down how Canvas turns geometry into pixels, by drawing a few shapes on a small canvas and
 * then reading single pixels or counting those of one colour. Counted shapes mostly lie on whole
 * coordinates, so that an expected count is simply an area. Each test makes its own canvases, so
 * no scissor, blend or transform state passes from one to the next.
 */
#include "engine/render/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr Color4F red{1, 0, 0, 1};
constexpr Color4F white{1, 1, 1, 1};

// Gives segments + 1 points on the rim, without the centre. A fan over them starts from the first
// rim point, which still fills the circle because the outline is convex.
std::vector<Point> circle(Point centre, float radius, int segments)
{
    std::vector<Point> points;
    // The last step, i == segments, comes back to the first point up to rounding and closes the
    // outline.
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) * 2 * static_cast<float>(M_PI) / static_cast<float>(segments);
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return points;
}

// All four channels have to match, so a pixel with the right colour but another alpha is not
// counted.
int countPixels(const Canvas& canvas, Color4B color)
{
    int count = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            count += canvas.pixelAt(x, y) == color;
    return count;
}

} // namespace

TEST(CanvasTest, FilledCircleCoversItsCentreAndNotTheCorners)
{
    Canvas canvas(20, 20);
    auto points = circle({10, 10}, 9, 32);
    canvas.fillTriangleFan(points.data(), static_cast<int>(points.size()), red);
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas.pixelAt(10, 2), (Color4B{255, 0, 0, 255}));
    // Pixel (2, 2) has its centre at (2.5, 2.5), about 10.6 from (10, 10) and so outside the
    // radius of 9; pixel (10, 2) above is about 7.5 away.
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {2, 2}})
        EXPECT_EQ(canvas.pixelAt(x, y), (Color4B{})) << x << "," << y;
}

TEST(CanvasTest, ScissorRectangleClipsEveryKindOfDrawing)
{
    Canvas canvas(10, 10);
    canvas.setScissorEnabled(true);
    canvas.setScissorRect(2, 3, 4, 5);
    Point square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    canvas.fillTriangleFan(square, 4, red);
    // The rectangle is x, y, width, height: columns 2 to 5 and rows 3 to 7, 4 * 5 = 20 pixels.
    EXPECT_EQ(countPixels(canvas, {255, 0, 0, 255}), 20);
    EXPECT_EQ(canvas.pixelAt(2, 3).r, 255);
    EXPECT_EQ(canvas.pixelAt(5, 7).r, 255);
    EXPECT_EQ(canvas.pixelAt(1, 3).r, 0);
    EXPECT_EQ(canvas.pixelAt(6, 7).r, 0);
    EXPECT_EQ(canvas.pixelAt(5, 8).r, 0);

    canvas.setScissorEnabled(false);
    canvas.fillTriangleFan(square, 4, white);
    EXPECT_EQ(countPixels(canvas, {255, 255, 255, 255}), 100);
}

TEST(CanvasTest, StripSharedEdgesAreBlendedOnce)
{
    // Two triangles of a strip share a diagonal; with a translucent colour a
    // pixel drawn twice would come out darker than the others.
    Canvas canvas(8, 8);
    Point strip[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    canvas.setBlendFunc(blendAlphaNonPremultiplied);
    canvas.fillTriangleStrip(strip, 4, {1, 1, 1, 0.5f});
    // The shared edge runs from (8, 0) to (0, 8), so pixel (0, 0) lies off it and serves as the
    // colour of one blend.
    EXPECT_EQ(countPixels(canvas, canvas.pixelAt(0, 0)), 64);
}

TEST(CanvasTest, BlendFactorsFollowTheGlFormula)
{
    struct Row {
        const char* name;
        BlendFunc func;
        Color4B destination;
        Color4F source;
        // Source times its factor plus destination times its factor, per channel, limited to 255
        // and rounded. For "straight over", alpha is 0.5 * 0.5 + 1 * 0.5 = 0.75, or 191; for
        // "additive", red is 200 + 102, cut to 255.
        Color4B expected;
    };
    const Row rows[] = {
        {"replace", blendDisable, {0, 0, 255, 255}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
        {"premultiplied over", blendAlphaPremultiplied, {0, 0, 255, 255}, {0.5f, 0, 0, 0.5f}, {128, 0, 128, 255}},
        {"straight over", blendAlphaNonPremultiplied, {0, 0, 255, 255}, {1, 0, 0, 0.5f}, {128, 0, 128, 191}},
        // The background layer's factors: the colour inverts what lies below
        // and the destination is dropped.
        {"one minus destination colour, zero",
         {blend::ONE_MINUS_DST_COLOR, blend::ZERO},
         {255, 0, 0, 255},
         {1, 1, 1, 1},
         {0, 255, 255, 0}},
        {"additive", {blend::ONE, blend::ONE}, {200, 100, 0, 255}, {0.4f, 0.4f, 0.4f, 0}, {255, 202, 102, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(2, 2);
        canvas.clear({row.destination.r / 255.0f, row.destination.g / 255.0f, row.destination.b / 255.0f,
                      row.destination.a / 255.0f});
        canvas.setBlendFunc(row.func);
        Point square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        canvas.fillTriangleFan(square, 4, row.source);
        EXPECT_EQ(canvas.pixelAt(1, 1), row.expected);
    }
}

TEST(CanvasTest, TransformStackMovesAndScalesGeometry)
{
    Canvas canvas(20, 20);
    canvas.pushTransform();
    // The transform added last applies to the points first: (2, 2) is scaled to (4, 4), then moved
    // to (14, 14). The other order would give (24, 24), off the canvas.
    canvas.concatTransform(AffineTransform::translation(10, 10));
    canvas.concatTransform(AffineTransform::scaling(2, 2));
    Point square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    canvas.fillTriangleFan(square, 4, red);
    canvas.popTransform();
    EXPECT_EQ(countPixels(canvas, {255, 0, 0, 255}), 16);
    EXPECT_EQ(canvas.pixelAt(10, 10).r, 255);
    EXPECT_EQ(canvas.pixelAt(13, 13).r, 255);
    EXPECT_EQ(canvas.pixelAt(14, 14).r, 0);
    EXPECT_EQ(canvas.getTransformDepth(), 1u);
}

TEST(CanvasTest, LinesHaveTheirWidthAndPointsTheirSize)
{
    Canvas canvas(20, 20);
    Point line[3] = {{2, 10}, {18, 10}, {5, 5}}; // the odd last point is not used
    canvas.drawLines(line, 3, 4, red);
    // The line is 16 long, from x 2 to 18, with nothing added at its ends, and its width of 4 lies
    // evenly around y 10, on rows 8 to 11.
    EXPECT_EQ(countPixels(canvas, {255, 0, 0, 255}), 16 * 4);
    EXPECT_EQ(canvas.pixelAt(10, 8).r, 255);
    EXPECT_EQ(canvas.pixelAt(10, 11).r, 255);
    EXPECT_EQ(canvas.pixelAt(10, 12).r, 0);

    Canvas points(10, 10);
    Point p(5, 5);
    points.drawPoints(&p, 1, 2, red);
    EXPECT_EQ(countPixels(points, {255, 0, 0, 255}), 4);
}

TEST(CanvasTest, DegenerateAndHugeGeometryDrawsNothingOrClips)
{
    Canvas canvas(4, 4);
    // All three points lie on one line, so the triangle has no area.
    Point flat[3] = {{0, 0}, {4, 0}, {8, 0}};
    canvas.fillTriangles(flat, 3, red);
    Point nan[3] = {{NAN, 0}, {4, 0}, {0, 4}};
    canvas.fillTriangles(nan, 3, red);
    EXPECT_EQ(countPixels(canvas, {255, 0, 0, 255}), 0);
    // No int holds 1e30, so these coordinates have to be cut to the canvas before they become
    // pixel indices. The triangle covers all 16 pixels.
    Point huge[3] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}};
    canvas.fillTriangles(huge, 3, red);
    EXPECT_EQ(countPixels(canvas, {255, 0, 0, 255}), 16);
}
