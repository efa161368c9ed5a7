/*
 * Checks how a node turns a group of board cells into closed strips along the group's boundaries,
 * and which pixels those strips fill. A test gives the node a set of cells and a board that
 * supplies cell positions, builds the outline, then compares the stored points or draws the node
 * on a small canvas and counts pixels. Group and width take effect only at the next build, so they
 * are set before it, while colour and opacity can follow it. Objects live in the fixture's
 * autorelease pool, except where a test opens an inner pool to check ownership.
 */
#include "family/view/QVDapploGroupNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenModelIntSet.h"
#include "tests/family/view/ViewNodeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

using engine::Point;
using view_node_testing::columnRun;
using view_node_testing::countPixels;
using view_node_testing::drawUnderParent;
using view_node_testing::rowRun;

namespace {

// Pixels are compared for exact equality, so this has to match the {0, 255, 0} the tests give the
// node, drawn at full opacity.
constexpr engine::Color4B greenPixel{0, 255, 0, 255};

// A product view that answers for a 3 × 3 board of 32-point cells without a
// puzzle: cell i sits in row i / 3 from the top, column i % 3. It is never
// set up; the outline asks it only for cell anchors and the cell size.
class ThreeByThreeBoard : public QVDapploGuiBoard {
public:
    static ThreeByThreeBoard* create() { return engine::autoreleased(new ThreeByThreeBoard()); }
    // The anchor is the cell's lower-left corner with y pointing up, so the row is flipped: cell 0
    // gives (0, 64), cell 4 gives (32, 32) and cell 8 gives (64, 0).
    Point getCellAnchorByIndex(int index) const override
    {
        return Point(static_cast<float>(index % 3 * 32), static_cast<float>((2 - index / 3) * 32));
    }

protected:
    ThreeByThreeBoard() = default;
};

QVGenModelIntSet* setOf(std::initializer_list<int> values)
{
    QVGenModelIntSet* set = QVGenModelIntSet::create();
    for (int value : values)
        set->addValue(value);
    return set;
}

class QVDapploGroupNodeTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the shared director is reset while the
    // pool still holds the test's objects.
    void TearDown() override { engine::Director::shared().reset(); }
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVDapploGroupNodeTest, CreationLeavesAWidthOfThreeAndNoOutline)
{
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getWidth(), 3);
    EXPECT_EQ(node->getGroup(), nullptr);
    EXPECT_FALSE(node->getHasOutline());
    EXPECT_EQ(node->getStripCount(), 0);
    EXPECT_TRUE(node->getOutlinePoints().empty());
}

TEST_F(QVDapploGroupNodeTest, NodeKeepsItsGroupUntilReplaced)
{
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    QVGenModelIntSet* group = nullptr;
    {
        // When this pool drains at the closing brace, only the node's own hold can keep the set
        // alive.
        engine::AutoreleasePool inner;
        group = setOf({4});
        node->setGroup(group);
        node->setGroup(group); // the current set: nothing changes
    }
    ASSERT_EQ(node->getGroup(), group) << "held after its pool drained";
    // The pointer comparison above would pass for a destroyed set too; reading the count uses the
    // object itself.
    EXPECT_EQ(group->count(), 1);
    node->setGroup(nullptr);
    EXPECT_EQ(node->getGroup(), nullptr);
}

// Strip sizes are two points per path point, and every path repeats its
// first corner: a square boundary (4 corners) gives 10 points.
TEST_F(QVDapploGroupNodeTest, OneClosedStripPerBoundary)
{
    struct Case {
        const char* name;
        std::initializer_list<int> cells;
        std::vector<int> stripSizes;
    };
    // Only corners count, not cell borders along a straight edge: a row of three still has 4
    // corners and gives 2 * (4 + 1) = 10 points, while the L has 6 corners and gives 2 * (6 + 1) =
    // 14. Cells that don't touch, and a hole, each add a strip of their own.
    const Case cases[] = {
        {"one cell", {4}, {10}},
        {"a row of three", {0, 1, 2}, {10}},
        {"an L of three", {0, 3, 4}, {14}},
        {"two cells apart", {0, 2}, {10, 10}},
        {"a ring: outer boundary and hole", {0, 1, 2, 3, 5, 6, 7, 8}, {10, 10}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QVDapploGroupNode* node = QVDapploGroupNode::create();
        node->setGroup(setOf(row.cells));
        node->buildOutlineWithBoard(ThreeByThreeBoard::create());
        EXPECT_TRUE(node->getHasOutline());
        EXPECT_EQ(node->getStripCount(), static_cast<int>(row.stripSizes.size()));
        EXPECT_EQ(node->getStripSizes(), row.stripSizes);
        // The points of all strips lie one after another in a single array, so the sizes have to
        // add up to its length.
        int total = 0;
        for (int size : row.stripSizes)
            total += size;
        EXPECT_EQ(static_cast<int>(node->getOutlinePoints().size()), total);
    }
}

TEST_F(QVDapploGroupNodeTest, OneCellGivesABandCentredOnItsEdges)
{
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    node->setGroup(setOf({4})); // the middle cell: (32, 32) to (64, 64)
    // With width 3 each point lies 1.5 to either side of the edge, the outer one first. Corners
    // passed on the way are mitred: (64, 64) gives (65.5, 65.5) and (62.5, 62.5). The first and
    // last pairs are square ends instead, each pushed 1.5 past the corner (32, 64), and together
    // they cover it.
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    // The boundary from the top-left corner clockwise, back to the start.
    EXPECT_EQ(node->getOutlinePoints(), (std::vector<Point>{{30.5f, 65.5f},
                                                            {30.5f, 62.5f},
                                                            {65.5f, 65.5f},
                                                            {62.5f, 62.5f},
                                                            {65.5f, 30.5f},
                                                            {62.5f, 33.5f},
                                                            {30.5f, 30.5f},
                                                            {33.5f, 33.5f},
                                                            {30.5f, 65.5f},
                                                            {33.5f, 65.5f}}));

    engine::Canvas canvas(96, 96);
    node->setColor({0, 255, 0});
    drawUnderParent(canvas, node, {0, 0});
    // Each run scans from the canvas border to the cell's middle, so it meets a single side. The
    // band spans 30.5 to 33.5 and ends mid-pixel, hence the tolerance of half a pixel.
    for (auto [name, run, middle] : {std::tuple{"left", rowRun(canvas, 48, 0, 48, greenPixel), 32},
                                     {"right", rowRun(canvas, 48, 48, 96, greenPixel), 64},
                                     {"bottom", columnRun(canvas, 48, 0, 48, greenPixel), 32},
                                     {"top", columnRun(canvas, 48, 48, 96, greenPixel), 64}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run.count, 3) << run;
        EXPECT_NEAR(run.centre, middle, 0.5) << run;
    }
    // The band is closed at every corner, the start included.
    for (auto [x, y] : {std::pair{32, 64}, {64, 64}, {64, 32}, {32, 32}})
        EXPECT_EQ(canvas.pixelAt(x - 1, y - 1), greenPixel) << x << "," << y;
    // The band reaches 1.5 outside and 1.5 inside a 32-point cell: a 35-pixel square less a
    // 29-pixel one, 1225 - 841 = 384. The overlap at the start corner counts once.
    EXPECT_EQ(countPixels(canvas, greenPixel), 35 * 35 - 29 * 29) << "nothing but the band";
}

TEST_F(QVDapploGroupNodeTest, EveryStripIsDrawnFromItsOwnPoints)
{
    engine::Canvas canvas(120, 120);
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    node->setGroup(setOf({0, 2})); // (0, 64) to (32, 96) and (64, 64) to (96, 96)
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    node->setColor({0, 255, 0});
    drawUnderParent(canvas, node, {10, 10});
    const int band = 35 * 35 - 29 * 29;
    // Any triangle joining the end of one strip to the start of the next would add pixels to this
    // total.
    EXPECT_EQ(countPixels(canvas, greenPixel), 2 * band);
    // Row 90 is the middle of the top cells, 64 + 16 plus the offset of 10. Splitting it at 60
    // falls in the gap between them, and two sides 3 wide make 6.
    EXPECT_EQ(rowRun(canvas, 90, 0, 60, greenPixel).count, 6) << "both sides of the first cell";
    EXPECT_EQ(rowRun(canvas, 90, 60, 120, greenPixel).count, 6) << "both sides of the second cell";
}

TEST_F(QVDapploGroupNodeTest, OutlineIsDrawnInTheNodesOwnColourAndOpacity)
{
    engine::Canvas canvas(96, 96);
    canvas.clear({1, 1, 1, 1});
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    node->setGroup(setOf({4}));
    node->setWidth(4);
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    // Colour and opacity are set after the build and no rebuild follows, so they have to be
    // applied when drawing.
    node->setColor({0, 0, 0});
    node->setOpacity(0);
    drawUnderParent(canvas, node, {0, 0});
    EXPECT_EQ(countPixels(canvas, {255, 255, 255, 255}), 96 * 96) << "fully transparent: no change";

    node->setOpacity(255);
    // Draws the tree the node already hangs in again, onto the same, still white canvas.
    engine::CanvasRenderer::visitInto(canvas, *node->getParent()->getParent());
    EXPECT_EQ(countPixels(canvas, {0, 0, 0, 255}), 36 * 36 - 28 * 28) << "a band 4 wide";
}

TEST_F(QVDapploGroupNodeTest, EmptyGroupHasAnOutlineWithoutStrips)
{
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    node->setGroup(QVGenModelIntSet::create());
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    // An empty set still counts as a built outline, unlike a missing one, which leaves none.
    EXPECT_TRUE(node->getHasOutline());
    EXPECT_EQ(node->getStripCount(), 0);
    EXPECT_TRUE(node->getOutlinePoints().empty());

    engine::Canvas canvas(96, 96);
    node->setColor({0, 255, 0});
    drawUnderParent(canvas, node, {0, 0});
    EXPECT_EQ(countPixels(canvas, greenPixel), 0);
}

TEST_F(QVDapploGroupNodeTest, MissingGroupBoardOrWidthLeavesNoOutline)
{
    struct Case {
        const char* name;
        bool withGroup;
        bool withBoard;
        float width;
    };
    // Each row spoils one input and keeps the others valid. Not-a-number needs its own row because
    // it compares false with everything, so a check for width <= 0 alone would let it through.
    const Case cases[] = {
        {"no group", false, true, 3},
        {"no board", true, false, 3},
        {"width 0", true, true, 0},
        {"negative width", true, true, -2},
        {"width not a number", true, true, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QVDapploGroupNode* node = QVDapploGroupNode::create();
        // A good outline is built first, so the checks below also show that a failed build removes
        // it.
        node->setGroup(setOf({4}));
        node->buildOutlineWithBoard(ThreeByThreeBoard::create());
        ASSERT_TRUE(node->getHasOutline());

        node->setGroup(row.withGroup ? setOf({0, 1}) : nullptr);
        node->setWidth(row.width);
        node->buildOutlineWithBoard(row.withBoard ? ThreeByThreeBoard::create() : nullptr);
        EXPECT_FALSE(node->getHasOutline()) << "the old outline is gone too";
        EXPECT_EQ(node->getStripCount(), 0);
        EXPECT_TRUE(node->getOutlinePoints().empty());
        EXPECT_TRUE(node->getStripSizes().empty());

        engine::Canvas canvas(96, 96);
        node->setColor({0, 255, 0});
        drawUnderParent(canvas, node, {0, 0});
        EXPECT_EQ(countPixels(canvas, greenPixel), 0);
    }
}

TEST_F(QVDapploGroupNodeTest, ChangesShowAtTheNextBuildAndClearOutlineEmptiesIt)
{
    QVDapploGroupNode* node = QVDapploGroupNode::create();
    node->setGroup(setOf({4}));
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    // A copy, so that it stays as built while the node changes.
    const std::vector<Point> built = node->getOutlinePoints();

    node->setGroup(setOf({0, 2}));
    node->setWidth(5);
    EXPECT_EQ(node->getOutlinePoints(), built) << "not rebuilt by the setters";
    node->buildOutlineWithBoard(ThreeByThreeBoard::create());
    EXPECT_EQ(node->getStripCount(), 2);
    // Cell 0's top-left corner is (0, 96), and half of width 5 moves it out by 2.5 on both axes.
    EXPECT_EQ(node->getOutlinePoints().front(), Point(-2.5f, 98.5f)) << "cell 0's top-left, 5 wide";

    node->clearOutline();
    EXPECT_FALSE(node->getHasOutline());
    EXPECT_EQ(node->getStripCount(), 0);
    EXPECT_TRUE(node->getOutlinePoints().empty());
    EXPECT_TRUE(node->getStripSizes().empty());
    EXPECT_EQ(node->getGroup()->count(), 2) << "the group stays";
}
