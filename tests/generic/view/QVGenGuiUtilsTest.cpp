/*
 * Checks the geometry and colour helpers of QVGenGuiUtils against results small enough to work out
 * by hand. Paths and groups of square cells go in as point arrays, and the outlines that come back
 * are compared vertex by vertex, so the order of the points is checked as well as their positions.
 * Colours are packed as 0xRRGGBB or given as float channels. Tests that create arrays open an
 * autorelease pool first.
 */
#include "generic/view/QVGenGuiUtils.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Point;
using engine::PointArray;
using engine::Rect;

namespace {

// A null array reads as an empty list, so a missing outline shows up as a failed comparison and
// not as a crash.
std::vector<Point> pointsOf(const PointArray* array)
{
    return array ? array->getControlPoints() : std::vector<Point>{};
}

// Each point is the lower left corner of one square cell; the side length is passed separately to
// the function under test. Corner (0, 0) with side 10 covers 0 to 10 on both axes.
PointArray* cells(std::vector<Point> corners)
{
    return PointArray::create(std::move(corners));
}

} // namespace

TEST(QVGenGuiUtilsTest, PointsOnTheEdgeAreInsideAndOutBoundMovesToCorners)
{
    Rect rect(0, 0, 10, 20);
    EXPECT_TRUE(QVGenGuiUtils::isPointInRect({10, 20}, rect));
    EXPECT_TRUE(QVGenGuiUtils::isPointInRect({0, 5}, rect));
    EXPECT_FALSE(QVGenGuiUtils::isPointInRect({10.01f, 5}, rect));
    // Each axis is clamped by itself: x rises from -5 to 0 and y falls from 25 to 20.
    EXPECT_EQ(QVGenGuiUtils::boundPoint({-5, 25}, rect), (Point{0, 20}));
    // Each axis goes to its nearer edge. Here x is 5 from both sides and y is 10 from both, and a
    // tie goes to the larger coordinate; in the next case x = 1 is nearer 0 and y = 19 nearer 20.
    EXPECT_EQ(QVGenGuiUtils::outBoundPoint({5, 10}, rect), (Point{10, 20})) << "the centre goes to the max corner";
    EXPECT_EQ(QVGenGuiUtils::outBoundPoint({1, 19}, rect), (Point{0, 20}));
    EXPECT_EQ(QVGenGuiUtils::outBoundPoint({11, 19}, rect), (Point{11, 19})) << "outside: unchanged";
}

// The result is 1 when both thresholds are met, 0 when just one is, and -1 when neither is.
TEST(QVGenGuiUtilsTest, ContrastFollowsBrightnessAndColourDifference)
{
    struct Row {
        const char* name;
        std::uint32_t a, b, brightness, difference;
        int expected;
    };
    // The colour difference is the sum of the channel differences: black and white give 3 * 255 =
    // 765, black and yellow only 2 * 255 = 510, which misses 600 while the brightness still
    // passes. 255 and 765 are the largest values there can be, so 256 and 766 fail for any pair.
    const Row rows[] = {
        {"black and white", 0x000000, 0xffffff, 125, 500, 1},
        {"equal greys", 0x808080, 0x808080, 125, 500, -1},
        {"bright enough, too little colour difference", 0x000000, 0xffff00, 125, 600, 0},
        {"thresholds are inclusive", 0x000000, 0xffffff, 255, 765, 1},
        {"just past the thresholds", 0x000000, 0xffffff, 256, 766, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QVGenGuiUtils::getContrastMatchForColor(row.a, row.b, row.brightness, row.difference), row.expected);
    }
    // The first argument is the ground, the other two are the candidates. A candidate equal to the
    // ground loses to one that contrasts with it.
    EXPECT_EQ(QVGenGuiUtils::getBetterContrastForColor(0xffffff, 0x000000, 0xffffff), 0x000000u);
    EXPECT_EQ(QVGenGuiUtils::getBetterContrastForColor(0x000000, 0x000000, 0xffffff), 0xffffffu);
    // The clue greys over a mid-grey cell: neither passes; the darker grey
    // matches no worse, so the first stays.
    EXPECT_EQ(QVGenGuiUtils::getBetterContrastForColor(0x808080, 0x9e9e9e, 0x6c6c6c), 0x9e9e9eu);
}

TEST(QVGenGuiUtilsTest, ShadingMixesWithWhiteOrBlack)
{
    // Channel 0x80 is 128. Halfway to white is 191.5, whose fraction is dropped to give 0xbf;
    // halfway to black is 64, or 0x40.
    EXPECT_EQ(QVGenGuiUtils::getGradientForColor(0x808080, 0.5f, false), 0xbfbfbfu);
    EXPECT_EQ(QVGenGuiUtils::getGradientForColor(0x808080, 0.5f, true), 0x404040u);
    EXPECT_EQ(QVGenGuiUtils::getGradientForColor(0x102030, 0, true), 0x102030u);
    // A factor of 2 would take a channel of 128 below zero, and unclamped it could spill into the
    // neighbouring channels of the packed value.
    EXPECT_EQ(QVGenGuiUtils::getGradientForColor(0x808080, 2, true), 0x000000u) << "clamped, not wrapped";
    EXPECT_EQ(QVGenGuiUtils::getGradientForColor(0x808080, 2, false), 0xffffffu);

    // The colour is laid over white: at opacity 0.5 the channel 0 becomes 0.5, 0.5 becomes 0.75
    // and 1 stays 1. The colour's own alpha of 0.2 plays no part, and the result is opaque.
    engine::Color4F mixed = QVGenGuiUtils::getColorWithOpacity({0, 0.5f, 1, 0.2f}, 0.5f);
    EXPECT_EQ(mixed, (engine::Color4F{0.5f, 0.75f, 1, 1}));
    // An opacity of 3 counts as 1 and leaves the colour as it was; -1 counts as 0 and leaves plain
    // white.
    EXPECT_EQ(QVGenGuiUtils::getColorWithOpacity({0, 0, 0, 1}, 3), (engine::Color4F{0, 0, 0, 1}));
    EXPECT_EQ(QVGenGuiUtils::getColorWithOpacity({0, 0, 0, 1}, -1), (engine::Color4F{1, 1, 1, 1}));
}

TEST(QVGenGuiUtilsTest, StripAlternatesLeftAndRightWithCapsAndMitres)
{
    engine::AutoreleasePool pool;
    struct Row {
        const char* name;
        std::vector<Point> path;
        std::vector<Point> expected;
    };
    // Width 2 puts each side 1 away from the path, and the caps lengthen both ends by 1. For right
    // then up, the start (0, 0) gives (-1, 1) on the left and (-1, -1) on the right, the bend at
    // (10, 0) gives the mitre points (9, 1) and (11, -1), and the end (10, 10) gives (9, 11) and
    // (11, 11). A single point has no direction and is treated as if it headed down.
    const Row rows[] = {
        {"right then up", {{0, 0}, {10, 0}, {10, 10}}, {{-1, 1}, {-1, -1}, {9, 1}, {11, -1}, {9, 11}, {11, 11}}},
        {"one point is a square", {{5, 5}}, {{6, 6}, {4, 6}, {6, 4}, {4, 4}}},
        {"left then down", {{10, 10}, {0, 10}, {0, 0}}, {{11, 9}, {11, 11}, {1, 9}, {-1, 11}, {1, -1}, {-1, -1}}},
        {"up then right", {{0, 0}, {0, 10}, {10, 10}}, {{-1, -1}, {1, -1}, {-1, 11}, {1, 9}, {11, 11}, {11, 9}}},
        {"down then left", {{10, 10}, {10, 0}, {0, 0}}, {{11, 11}, {9, 11}, {11, -1}, {9, 1}, {-1, -1}, {-1, 1}}},
        {"right then down", {{0, 10}, {10, 10}, {10, 0}}, {{-1, 11}, {-1, 9}, {11, 11}, {9, 9}, {11, -1}, {9, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pointsOf(QVGenGuiUtils::getPolygonStripFromPath(PointArray::create(row.path), 2)), row.expected);
    }
    // A null or empty path gives an empty array and not null, so the result can be used without a
    // check.
    EXPECT_EQ(QVGenGuiUtils::getPolygonStripFromPath(nullptr, 2)->count(), 0);
    EXPECT_EQ(QVGenGuiUtils::getPolygonStripFromPath(PointArray::create(), 2)->count(), 0);
}

// These are the six points of the strip for the same path in another order: (-1, 1), (9, 1), (9,
// 11) along the left, then (11, 11), (11, -1), (-1, -1) back along the right. The first point is
// not repeated at the end, so whoever draws the polygon has to close it.
TEST(QVGenGuiUtilsTest, PathOutlineIsLeftSideThenRightSideBackwards)
{
    engine::AutoreleasePool pool;
    PointArray* path = PointArray::create({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(pointsOf(QVGenGuiUtils::getPolygonOutlineFromPath(path, 2)),
              (std::vector<Point>{{-1, 1}, {9, 1}, {9, 11}, {11, 11}, {11, -1}, {-1, -1}}));
}

TEST(QVGenGuiUtilsTest, GroupOutlinesAreClockwiseFromTheTopLeftCorner)
{
    engine::AutoreleasePool pool;
    struct Row {
        const char* name;
        std::vector<Point> corners;
        std::vector<std::vector<Point>> expected;
    };
    // Points in the middle of a straight edge are dropped: two cells in a row give four corners,
    // not six. A hole is a polygon of its own after the outer one and runs clockwise too, so its
    // direction does not tell it from an outline. An edge that occurs twice cancels out, which
    // removes the border between neighbours and also makes a cell given twice vanish.
    const Row rows[] = {
        {"one cell", {{0, 0}}, {{{0, 10}, {10, 10}, {10, 0}, {0, 0}}}},
        {"two cells in a row", {{0, 0}, {10, 0}}, {{{0, 10}, {20, 10}, {20, 0}, {0, 0}}}},
        {"an L",
         {{0, 0}, {10, 0}, {0, 10}},
         {{{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {0, 0}}}},
        {"a ring with a hole",
         {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}, {10, 20}, {20, 20}},
         {{{0, 30}, {30, 30}, {30, 0}, {0, 0}}, {{10, 20}, {20, 20}, {20, 10}, {10, 10}}}},
        {"two apart, the higher first", {{50, 0}, {0, 20}}, {{{0, 30}, {10, 30}, {10, 20}, {0, 20}}, {{50, 10}, {60, 10}, {60, 0}, {50, 0}}}},
        // A tall group leaves an emptied line inside it, above the second
        // group's top: the second must still be found.
        {"tall group above a low one",
         {{0, 20}, {0, 30}, {50, 0}},
         {{{0, 40}, {10, 40}, {10, 20}, {0, 20}}, {{50, 10}, {60, 10}, {60, 0}, {50, 0}}}},
        {"the same cell twice cancels", {{0, 0}, {0, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Array* polygons = QVGenGuiUtils::getPolygonsOutlineFromGroup(cells(row.corners), 10);
        // The loop below uses the same index for both lists, so a wrong count has to stop the test
        // here.
        ASSERT_EQ(polygons->count(), static_cast<int>(row.expected.size()));
        for (int i = 0; i < polygons->count(); ++i)
            EXPECT_EQ(pointsOf(polygons->at<PointArray>(i)), row.expected[static_cast<std::size_t>(i)]);
    }
}

TEST(QVGenGuiUtilsTest, CellsTouchingAtACornerAreTracedInStepOrder)
{
    engine::AutoreleasePool pool;
    // Up is tried before right, so at the shared corner the outline goes on
    // into the upper cell: one polygon through the corner point twice.
    engine::Array* polygons = QVGenGuiUtils::getPolygonsOutlineFromGroup(cells({{0, 10}, {10, 0}}), 10);
    // Coming back to a point that is not the start does not close the polygon: (10, 10) is passed
    // on the way into the lower cell and again on the way back, and the outline ends only at (0,
    // 20).
    ASSERT_EQ(polygons->count(), 1);
    EXPECT_EQ(pointsOf(polygons->at<PointArray>(0)),
              (std::vector<Point>{{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

// The call with overlapping squares has no expectation on its result: that it returns at all is
// the check.
TEST(QVGenGuiUtilsTest, OutlineOfBadInputEndsWithoutHanging)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(QVGenGuiUtils::getPolygonsOutlineFromGroup(nullptr, 10)->count(), 0);
    EXPECT_EQ(QVGenGuiUtils::getPolygonsOutlineFromGroup(cells({{0, 0}}), 0)->count(), 0);
    // For no cells the function for a single block answers null, while the one for groups answers
    // an empty array, so only the first needs a null check by its caller.
    EXPECT_EQ(QVGenGuiUtils::getPolygonOutlineFromBlock(cells({}), 10), nullptr);
    // Off the lattice: the squares overlap and the tracer cannot close.
    QVGenGuiUtils::getPolygonsOutlineFromGroup(cells({{0, 0}, {5, 5}}), 10);
    // Negative corners are as good as any.
    EXPECT_EQ(pointsOf(QVGenGuiUtils::getPolygonOutlineFromBlock(cells({{-10, -10}}), 10)),
              (std::vector<Point>{{-10, 0}, {0, 0}, {0, -10}, {-10, -10}}));
}

TEST(QVGenGuiUtilsTest, DottedLinePointsAreCentresOfEqualPieces)
{
    engine::AutoreleasePool pool;
    // Five pieces of a line of length 10 are 2 long each, so the first centre is at 1 and the last
    // at 9. The ends of the line are not among the points.
    EXPECT_EQ(pointsOf(QVGenGuiUtils::getDottedLinePoints({0, 0}, {10, 0}, 5)),
              (std::vector<Point>{{1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}}));
    // Zero pieces give an empty array, with no division by the count.
    EXPECT_EQ(QVGenGuiUtils::getDottedLinePoints({0, 0}, {10, 0}, 0)->count(), 0);
}
