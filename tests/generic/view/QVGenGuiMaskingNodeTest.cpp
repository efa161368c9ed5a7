/*
 * Checks that a masking node clips its children to a region by setting the canvas scissor while
 * they are drawn. Each test builds a small node tree, renders it into a canvas with
 * CanvasRenderer::visitInto, then reads the scissor rectangle or the blue pixels left by filler
 * nodes. The rectangle is worked out during that visit, so it is read only afterwards.
 */
#include "generic/view/QVGenGuiMaskingNode.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeRenderer.h"

#include <gtest/gtest.h>

using engine::Canvas;
using engine::Rect;

namespace {

// Fills its whole content in blue.
class Filler : public engine::Node {
public:
    static Filler* create(engine::Size size)
    {
        auto* node = engine::autoreleased(new Filler());
        node->setContentSize(size);
        return node;
    }
    void draw(engine::NodeRenderer& renderer) override
    {
        engine::Size s = getContentSize();
        // The corners run along the bottom edge and then along the top edge, not around the
        // outline.
        engine::Point corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
        renderer.drawSolidQuad(corners, {0, 0, 255, 255}, engine::blendFactorsStraightAlpha);
    }
};

// Looks at the blue channel alone, which is enough because the fillers are the only things these
// tests draw.
int countBlue(const Canvas& canvas)
{
    int count = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            count += canvas.pixelAt(x, y).b == 255;
    return count;
}

class QVGenGuiMaskingNodeTest : public testing::Test {
protected:
    // The Director is shared by all tests, so a content scale factor set in one would otherwise
    // carry over into the next.
    void TearDown() override { engine::Director::shared().reset(); }
    engine::AutoreleasePool pool;
};

} // namespace

TEST_F(QVGenGuiMaskingNodeTest, RegionFollowsTheParentsScale)
{
    Canvas canvas(300, 300);
    engine::Node* root = engine::Node::create();
    engine::Node* parent = engine::Node::create();
    parent->setScale(2);
    root->addChild(parent);
    QVGenGuiMaskingNode* mask = QVGenGuiMaskingNode::create();
    EXPECT_TRUE(mask->getIsEnabled());
    EXPECT_EQ(mask->getClippingRegion(), Rect());
    mask->setClippingRegion(Rect(0, 0, 100, 100));
    parent->addChild(mask);
    // Larger than the 300 by 300 canvas, so the scissor alone can bring the count down from 90000
    // to 40000.
    mask->addChild(Filler::create({1000, 1000}));

    engine::CanvasRenderer::visitInto(canvas, *root);
    EXPECT_EQ(mask->getScissorRect(), Rect(0, 0, 200, 200));
    EXPECT_EQ(countBlue(canvas), 200 * 200);
    EXPECT_FALSE(canvas.isScissorEnabled()) << "switched off after the children";
}

TEST_F(QVGenGuiMaskingNodeTest, RegionIsMeasuredFromTheAnchorAndScaledByTheContentFactor)
{
    engine::Director::shared().setContentScaleFactor(2);
    Canvas canvas(100, 100);
    QVGenGuiMaskingNode* mask = QVGenGuiMaskingNode::create();
    mask->setContentSize({20, 20});
    mask->setAnchorPoint({0.5f, 0.5f});
    mask->setPosition({30, 30});
    // With the anchor in the middle, the content's lower left corner is at (20, 20). Measuring
    // from there would give 25 * 2 = 50; measuring from the anchor gives (30 + 5) * 2 = 70, and
    // the size 10 * 2 = 20.
    mask->setClippingRegion(Rect(5, 5, 10, 10));
    engine::CanvasRenderer::visitInto(canvas, *mask);
    // The anchor sits at (30, 30): region (35, 35) to (45, 45) in points.
    EXPECT_EQ(mask->getScissorRect(), Rect(70, 70, 20, 20));
}

TEST_F(QVGenGuiMaskingNodeTest, DisabledMaskDrawsChildrenUnclipped)
{
    Canvas canvas(50, 50);
    QVGenGuiMaskingNode* mask = QVGenGuiMaskingNode::create();
    mask->setClippingRegion(Rect(0, 0, 10, 10));
    mask->setIsEnabled(false);
    mask->addChild(Filler::create({50, 50}));
    engine::CanvasRenderer::visitInto(canvas, *mask);
    // All 2500 pixels are filled, where an enabled mask with this region would leave 100.
    EXPECT_EQ(countBlue(canvas), 50 * 50);
}

TEST_F(QVGenGuiMaskingNodeTest, InnerMaskReplacesTheOuterAndEndsClipping)
{
    Canvas canvas(100, 100);
    QVGenGuiMaskingNode* outer = QVGenGuiMaskingNode::create();
    outer->setClippingRegion(Rect(0, 0, 50, 50));
    QVGenGuiMaskingNode* inner = QVGenGuiMaskingNode::create();
    // Overlaps the outer region only from 40 to 50. Pixel (55, 55) therefore tells replacement
    // from intersection: it would stay empty if the two regions were combined.
    inner->setClippingRegion(Rect(40, 40, 20, 20));
    inner->addChild(Filler::create({100, 100}));
    outer->addChild(inner);
    // Drawn after the inner mask, at a higher z-order: no longer clipped.
    engine::Node* after = Filler::create({100, 100});
    // Moved up to cover only rows 90 and above, so it cannot colour the pixels at 30 and 55 that
    // judge the inner mask.
    after->setPosition({0, 90});
    outer->addChild(after, 1);
    engine::CanvasRenderer::visitInto(canvas, *outer);
    EXPECT_EQ(canvas.pixelAt(55, 55).b, 255) << "outside the outer region, inside the inner one";
    EXPECT_EQ(canvas.pixelAt(30, 30).b, 0);
    EXPECT_EQ(canvas.pixelAt(95, 95).b, 255) << "the outer clipping ended with the inner mask";
}
