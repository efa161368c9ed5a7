/*
 * Checks a node that draws two crossing strokes inside a rectangular frame, first through its
 * getters and then through the pixels it leaves on a software canvas. create() computes the stroke
 * ends at once, and calcPointsForWidth() or calcPoints() replaces them along with the width and
 * inset, so the drawing tests set these before drawUnderParent() visits the tree. Two pieces of
 * state outlive a single node: the shared Director, which the fixture resets, and the draw state
 * that engine::draw reports after a visit.
 */
#include "family/view/QVDapploZeroXNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/scene/Director.h"
#include "tests/family/view/ViewNodeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Point;
using engine::Rect;
using view_node_testing::drawUnderParent;
using view_node_testing::rowRun;

namespace {

constexpr engine::Color3B blue{0, 0, 255};
constexpr engine::Color4B bluePixel{0, 0, 255, 255};

// Copies the four points so that they compare by value: entries 0 and 1 end one stroke, 2 and 3
// the other.
std::vector<Point> strokesOf(const QVDapploZeroXNode& node)
{
    return std::vector<Point>(node.getXPoints(), node.getXPoints() + 4);
}

class QVDapploZeroXNodeTest : public testing::Test {
protected:
    // One test sets the shared Director's content scale to 2; without the reset that scale could
    // carry over into later tests in the same process.
    void TearDown() override { engine::Director::shared().reset(); }
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVDapploZeroXNodeTest, StrokeEndsSitTheInsetInsideTheFrameCorners)
{
    struct Case {
        const char* name;
        Rect frame;
        float width, inset; // negative width: the strokes of the creation step
        std::vector<Point> strokes;
    };
    // For the frame at (10, 20) sized 30 by 40 with inset 5, the left is 10 + 5 = 15, the bottom
    // 20 + 5 = 25, the right 10 + 30 - 5 = 35 and the top 20 + 40 - 5 = 55.
    const Case cases[] = {
        {"created: 1 wide, 4 inside", Rect(0, 0, 32, 32), -1, 4, {{4, 4}, {28, 28}, {4, 28}, {28, 4}}},
        {"5 wide, 3 inside", Rect(0, 0, 32, 32), 5, 3, {{3, 3}, {29, 29}, {3, 29}, {29, 3}}},
        {"a frame off the origin", Rect(10, 20, 30, 40), 2, 5, {{15, 25}, {35, 55}, {15, 55}, {35, 25}}},
        {"no inset: corner to corner", Rect(0, 0, 32, 16), 1, 0, {{0, 0}, {32, 16}, {0, 16}, {32, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QVDapploZeroXNode* node = QVDapploZeroXNode::create(row.frame, blue);
        ASSERT_NE(node, nullptr);
        // The first row skips the call, so the checks below see what create() itself set.
        if (row.width >= 0)
            node->calcPointsForWidth(row.width, row.inset);
        EXPECT_EQ(node->getFrame(), row.frame);
        EXPECT_EQ(node->getLineWidth(), row.width >= 0 ? row.width : 1);
        EXPECT_EQ(node->getInset(), row.inset);
        EXPECT_EQ(strokesOf(*node), row.strokes);
        EXPECT_EQ(node->getColor(), blue);
    }
}

TEST_F(QVDapploZeroXNodeTest, CalcPointsGoesBackToOnePointFourInside)
{
    QVDapploZeroXNode* node = QVDapploZeroXNode::create(Rect(0, 0, 32, 32), blue);
    node->calcPointsForWidth(5, 3);
    node->calcPoints();
    EXPECT_EQ(node->getLineWidth(), 1);
    EXPECT_EQ(node->getInset(), 4);
    EXPECT_EQ(strokesOf(*node), (std::vector<Point>{{4, 4}, {28, 28}, {4, 28}, {28, 4}}));
}

// Row 8 of the canvas (centres at y = 8.5) crosses the rising stroke at
// x = 8.5 and the falling one at x = 23.5; a stroke w wide covers w × √2
// pixels of a row.
TEST_F(QVDapploZeroXNodeTest, StrokesAreDrawnAcrossTheFrameAtTheirWidth)
{
    struct Case {
        const char* name;
        float width;
        int pixelsAcross;
    };
    // 1 × √2 is about 1.4 and covers one pixel centre; 5 × √2 is about 7.1 and covers seven.
    const Case cases[] = {{"1 wide", 1, 1}, {"5 wide", 5, 7}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        engine::Canvas canvas(32, 32);
        QVDapploZeroXNode* node = QVDapploZeroXNode::create(Rect(0, 0, 32, 32), blue);
        node->calcPointsForWidth(row.width, 3);
        drawUnderParent(canvas, node, {0, 0});
        // Splitting at x = 16 keeps the strokes apart: the wide ones cover about 5 to 12 and 20 to
        // 27.
        const auto rising = rowRun(canvas, 8, 0, 16, bluePixel), falling = rowRun(canvas, 8, 16, 32, bluePixel);
        EXPECT_EQ(rising.count, row.pixelsAcross) << rising;
        EXPECT_NEAR(rising.centre, 8.5, 0.5) << rising;
        EXPECT_EQ(falling.count, row.pixelsAcross) << falling;
        EXPECT_NEAR(falling.centre, 23.5, 0.5) << falling;
        // The strokes end 3 points inside the corners.
        EXPECT_EQ(canvas.pixelAt(3, 3), bluePixel);
        // These pixel centres lie about 2.1 beyond the stroke ends at (3, 3) and (29, 29), so a
        // cap reaching half the 5-wide stroke's width, 2.5, past the end would colour them.
        EXPECT_EQ(canvas.pixelAt(1, 1), (engine::Color4B{}));
        EXPECT_EQ(canvas.pixelAt(30, 30), (engine::Color4B{}));
        EXPECT_EQ(canvas.pixelAt(16, 4), (engine::Color4B{})) << "between the strokes";
    }
}

TEST_F(QVDapploZeroXNodeTest, DrawsInItsOwnColourAndOpacityTimesTheContentScale)
{
    engine::Director::shared().setContentScaleFactor(2);
    engine::Canvas canvas(32, 32);
    QVDapploZeroXNode* node = QVDapploZeroXNode::create(Rect(0, 0, 32, 32), {255, 102, 0});
    node->setOpacity(51);
    node->calcPointsForWidth(5, 3);
    engine::Node* root = drawUnderParent(canvas, node, {0, 0});
    // Channels are divided by 255: 102 / 255 = 0.4, and opacity 51 / 255 = 0.2. Width 5 doubles to
    // 10 under scale 2.
    EXPECT_EQ(engine::draw::getDrawColor(), (engine::Color4F{1, 0.4f, 0, 0.2f}));
    EXPECT_EQ(engine::draw::getLineWidth(), 10);

    // What the parents carry is not the node's.
    engine::Node* parent = node->getParent();
    parent->setOpacity(0);
    parent->setColor({0, 0, 0});
    engine::CanvasRenderer::visitInto(canvas, *root);
    EXPECT_EQ(engine::draw::getDrawColor(), (engine::Color4F{1, 0.4f, 0, 0.2f}));
}
