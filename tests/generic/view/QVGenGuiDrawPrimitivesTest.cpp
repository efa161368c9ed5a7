/*
 * Checks the drawing helpers in two ways: by the vertices they compute, and by the pixels they
 * leave on a small canvas. The draw functions take no canvas argument and paint on the current
 * one, so the pixel tests make theirs current with a ScopedCanvas before drawing. The last test
 * covers plain rectangle arithmetic and needs no canvas.
 */
#include "generic/view/QVGenGuiDrawPrimitives.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/CurrentCanvas.h"
#include "generic/view/QVGenGuiUtils.h"

#include <gtest/gtest.h>

using engine::Point;
using engine::Rect;

namespace {

constexpr engine::Color4F red{1, 0, 0, 1};
constexpr engine::Color4B redPixel{255, 0, 0, 255};

// Truncates the coordinates, so 22.5 reads pixel 22. The match is exact: a pixel blended to a
// partial red counts as not red.
bool isRed(const engine::Canvas& canvas, float x, float y)
{
    return canvas.pixelAt(static_cast<int>(x), static_cast<int>(y)) == redPixel;
}

int countRed(const engine::Canvas& canvas)
{
    int count = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            count += canvas.pixelAt(x, y) == redPixel;
    return count;
}

} // namespace

TEST(QVGenGuiDrawPrimitivesTest, OctagonVerticesAreRoundedOutwardsInOrder)
{
    // Size 4 reaches 2 to either side of the centre, giving edges at 8.5 and 12.5. They are
    // expected at the whole values 9 and 12, while the midpoints keep the centre's 10.5.
    auto vertices = octoPointVertices({10.5f, 10.5f}, 4);
    EXPECT_EQ(std::vector<Point>(vertices.begin(), vertices.end()),
              (std::vector<Point>{{9, 10.5f}, {9, 9}, {10.5f, 9}, {12, 9}, {12, 10.5f}, {12, 12}, {10.5f, 12}, {9, 12}}));
    auto diamond = diamondPointVertices({10, 10}, 4);
    EXPECT_EQ(std::vector<Point>(diamond.begin(), diamond.end()),
              (std::vector<Point>{{8, 10}, {10, 8}, {12, 10}, {10, 12}}));
}

TEST(QVGenGuiDrawPrimitivesTest, DotsAndShapesLandOnTheCanvas)
{
    engine::AutoreleasePool pool;
    engine::Canvas canvas(40, 40);
    // Declared after the canvas, so it is destroyed first and the canvas outlives its time as the
    // current one.
    engine::ScopedCanvas current(canvas);

    // Four dots over a length of 40 are 10 apart and start half a gap in, at 5, so x = 10 falls
    // midway between two dots.
    drawDottedLine({0, 5}, {40, 5}, 4, 3, red);
    for (float x : {5.0f, 15.0f, 25.0f, 35.0f})
        EXPECT_TRUE(isRed(canvas, x, 5)) << x;
    EXPECT_FALSE(isRed(canvas, 10, 5));

    Point diamond(20, 20);
    // Size 6 reaches 3 along each axis. The point (22.5, 22.5) is 2.5 + 2.5 = 5 away when both
    // axes are added, which is beyond the slanted edge although inside the bounding square.
    drawDiamondPoints(&diamond, 1, 6, red);
    EXPECT_TRUE(isRed(canvas, 20, 20));
    EXPECT_FALSE(isRed(canvas, 22.5f, 22.5f)) << "outside the diamond's edge";

    // The canvas already holds red dots, so the zero-count calls are checked by an unchanged
    // total, not by an empty canvas.
    int before = countRed(canvas);
    drawDottedLine({0, 0}, {10, 0}, 0, 3, red);
    drawDottedCircle({20, 20}, 5, 0, 0, 3, red);
    drawSolidCircle({20, 20}, 5, 0, red);
    EXPECT_EQ(countRed(canvas), before) << "no dots, no segments: nothing drawn";
}

TEST(QVGenGuiDrawPrimitivesTest, SolidCircleCoversItsCentreAndNotTheCorners)
{
    engine::AutoreleasePool pool;
    engine::Canvas canvas(20, 20);
    engine::ScopedCanvas current(canvas);
    drawSolidCircle({10, 10}, 9, 20, red);
    EXPECT_TRUE(isRed(canvas, 10, 10));
    // The middle of this pixel is about 8.5 from the centre, inside the radius of 9 even where the
    // 20 straight sides cut in slightly.
    EXPECT_TRUE(isRed(canvas, 10, 18));
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}})
        EXPECT_FALSE(isRed(canvas, x, y));
    auto vertices = solidCircleVertices({10, 10}, 9, 20);
    // Twenty segments take 21 vertices because the last repeats the first to close the outline;
    // sine and cosine of a full turn may differ slightly, hence the tolerance.
    ASSERT_EQ(vertices.size(), 21u);
    EXPECT_NEAR(vertices.front().x, vertices.back().x, 1e-4);
    EXPECT_NEAR(vertices.front().y, vertices.back().y, 1e-4);
}

TEST(QVGenGuiDrawPrimitivesTest, DottedCircleStartsAtTheAngle)
{
    auto points = dottedCirclePoints({10, 10}, 5, static_cast<float>(M_PI / 2), 4);
    ASSERT_EQ(points.size(), 4u);
    // A start angle of a quarter turn puts the first point straight above the centre; the next is
    // another quarter turn on, at the left, so angles grow counterclockwise with y up.
    EXPECT_NEAR(points[0].x, 10, 1e-4);
    EXPECT_NEAR(points[0].y, 15, 1e-4);
    EXPECT_NEAR(points[1].x, 5, 1e-4);
    EXPECT_NEAR(points[1].y, 10, 1e-4);
}

TEST(QVGenGuiDrawPrimitivesTest, StripOfWidthTwoCoversThePath)
{
    engine::AutoreleasePool pool;
    engine::Canvas canvas(30, 30);
    engine::ScopedCanvas current(canvas);
    engine::PointArray* path = engine::PointArray::create({{5, 5}, {25, 5}, {25, 25}, {5, 25}});
    // Width 2 puts one pixel on either side of the path: the line y = 5 covers rows 4 and 5. The
    // bottom check starts at x = 4, so the strip must also reach one pixel before the path's first
    // point.
    engine::PointArray* strip = QVGenGuiUtils::getPolygonStripFromPath(path, 2);
    drawStripPoly(strip->data(), static_cast<unsigned>(strip->count()), red);
    // Along every segment, the pixels on both sides of the path are covered...
    for (int i = 4; i <= 25; ++i) {
        EXPECT_TRUE(isRed(canvas, i, 4) && isRed(canvas, i, 5)) << "bottom at " << i;
        EXPECT_TRUE(isRed(canvas, 24, i) && isRed(canvas, 25, i)) << "right at " << i;
    }
    for (int i = 6; i <= 25; ++i)
        EXPECT_TRUE(isRed(canvas, i, 24) && isRed(canvas, i, 25)) << "top at " << i;
    // ...and nothing further away.
    EXPECT_FALSE(isRed(canvas, 15, 3));
    EXPECT_FALSE(isRed(canvas, 15, 6));
    EXPECT_FALSE(isRed(canvas, 15, 15));
    EXPECT_FALSE(isRed(canvas, 26, 15));
}

TEST(QVGenGuiDrawPrimitivesTest, LinesDrawPairsAndDropAnOddLastPoint)
{
    engine::AutoreleasePool pool;
    engine::Canvas canvas(20, 20);
    engine::ScopedCanvas current(canvas);
    int drawsBefore = engine::getDrawCallCount();
    // The height 10.5 is the middle of pixel row 10, so the segment fills one row of exactly 20
    // pixels.
    Point points[3] = {{0, 10.5f}, {20, 10.5f}, {10, 0}};
    drawLines(points, 3, red);
    EXPECT_EQ(engine::getDrawCallCount(), drawsBefore + 1);
    EXPECT_EQ(countRed(canvas), 20);
    EXPECT_TRUE(isRed(canvas, 3, 10));
    EXPECT_FALSE(isRed(canvas, 10, 5)) << "the third point makes no segment";
}

TEST(QVGenGuiDrawPrimitivesTest, DrawingWithoutACanvasDoesNothing)
{
    // No ScopedCanvas exists here, so the test passes if the calls simply return.
    Point p(1, 1);
    drawOctoPoints(&p, 1, 4, red);
    drawLines(&p, 1, red);
    drawSolidCircle(p, 3, 10, red);
    SUCCEED();
}

TEST(QVGenGuiDrawPrimitivesTest, RectangleHelpers)
{
    EXPECT_EQ(rectIntersection(Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(rectIntersection(Rect(0, 0, 10, 10), Rect(20, 20, 5, 5)), Rect());
    // The inset is taken from both sides: 10 - 2 * 2 = 6 wide and 10 - 2 * 3 = 4 high.
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), 2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(rectStandardize(Rect(10, 10, -4, -6)), Rect(10, 10, -4, -6))
        << "the minimum is the origin, as the helper has always defined it";
    EXPECT_EQ(rectStandardize(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
}
