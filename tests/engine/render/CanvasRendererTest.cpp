/*
 * Drives CanvasRenderer directly and through the Director, then reads pixels of a small Canvas to
 * see what was drawn. SquareNode draws through the renderer it is handed, while MarkNode ignores
 * that argument and uses the immediate-mode primitives, so a tree holding both shows whether the
 * two ways follow the same transforms. The cases also look at what drawing leaves behind:
 * transform depth, blend factors, the current canvas and the draw call count.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/CurrentCanvas.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Draws a unit-size solid square through the renderer, and a red point with
// the immediate-mode primitives at its content's middle.
class SquareNode : public Node {
public:
    static SquareNode* create() { return autoreleased(new SquareNode()); }
    void draw(NodeRenderer& renderer) override
    {
        Size size = getContentSize();
        // The corners go row by row, not around the outline.
        Point corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        renderer.drawSolidQuad(corners, color, blendFactorsStraightAlpha);
    }
    Color4B color{0, 0, 255, 255};
};

class MarkNode : public Node {
public:
    static MarkNode* create() { return autoreleased(new MarkNode()); }
    void draw(NodeRenderer&) override
    {
        draw::pointSize(2);
        draw::drawColor4F(1, 0, 0, 1);
        draw::drawPoint({0, 0});
    }
};

} // namespace

TEST(CanvasRendererTest, VisitPlacesNodesByTheirTransforms)
{
    AutoreleasePool pool;
    Canvas canvas(40, 40);
    Node* root = Node::create();
    SquareNode* square = SquareNode::create();
    square->setContentSize({10, 10});
    square->setAnchorPoint({0.5f, 0.5f});
    square->setPosition({20, 20});
    square->setScale(2);
    root->addChild(square);
    MarkNode* mark = MarkNode::create();
    mark->setPosition({5, 5}); // the square's centre, in its own coordinates
    square->addChild(mark);

    CanvasRenderer::visitInto(canvas, *root);
    // The 10 by 10 square scaled by 2 spans 20 units around (20, 20), so it fills 10 up to but not
    // including 30 on both axes: pixels 10 and 29 are blue, 9 and 30 stay empty.
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{0, 0, 255, 255})) << "scaled by 2 around its centre";
    EXPECT_EQ(canvas.pixelAt(29, 29), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvas.pixelAt(30, 30), (Color4B{}));
    EXPECT_EQ(canvas.pixelAt(9, 20), (Color4B{}));
    EXPECT_EQ(canvas.pixelAt(20, 20), (Color4B{255, 0, 0, 255})) << "immediate mode follows the node";
    // Depth 1 is the base transform alone, so each push of the visit has had its pop.
    EXPECT_EQ(canvas.getTransformDepth(), 1u);
    EXPECT_EQ(currentCanvas(), nullptr);
}

TEST(CanvasRendererTest, QuadsUseTheirBlendFactorsAndRestoreTheCanvas)
{
    AutoreleasePool pool;
    Canvas canvas(4, 4);
    canvas.clear({1, 0, 0, 1});
    CanvasRenderer renderer(canvas);
    Point corners[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    // The background layer's factors invert what lies below.
    renderer.drawSolidQuad(corners, {255, 255, 255, 255}, {0x0307, 0});
    // White times one minus the destination (1, 0, 0, 1) gives (0, 1, 1, 0), and the zero factor
    // drops the red; alpha is inverted as well and ends at 0.
    EXPECT_EQ(canvas.pixelAt(1, 1), (Color4B{0, 255, 255, 0}));
    EXPECT_EQ(canvas.getBlendFunc(), blendAlphaPremultiplied);

    Texture2D* white = Texture2D::createWithData(std::vector<std::uint8_t>(16, 255), 2, 2, true);
    NodeRenderer::TexturedCorner textured[4] = {{{0, 0}, 0, 1}, {{4, 0}, 1, 1}, {{0, 4}, 0, 0}, {{4, 4}, 1, 0}};
    renderer.drawTexturedQuad(*white, textured, {255, 128, 0, 255}, blendFactorsPremultiplied);
    EXPECT_EQ(canvas.pixelAt(2, 2), (Color4B{255, 128, 0, 255})) << "the tint's colour";
}

TEST(CanvasRendererTest, FrameRendererClearsAndMakesItsCanvasCurrent)
{
    Canvas canvas(2, 2);
    // Filled with white first, so that an empty pixel after beginFrame shows that it cleared the
    // canvas.
    canvas.clear({1, 1, 1, 1});
    CanvasRenderer renderer(canvas, true);
    renderer.beginFrame();
    EXPECT_EQ(currentCanvas(), &canvas);
    EXPECT_EQ(canvas.pixelAt(0, 0), (Color4B{}));
    renderer.endFrame();
    EXPECT_EQ(currentCanvas(), nullptr);
}

TEST(CanvasRendererTest, DrawCallsAreCountedPerFrameOfTheDirectorsRenderer)
{
    AutoreleasePool pool;
    Canvas canvas(4, 4);
    CanvasRenderer renderer(canvas, true);
    Director& director = Director::shared();
    // The shared director gets the address of a local renderer, so it is reset before the test
    // returns.
    director.setRenderer(&renderer);
    Scene* scene = Scene::create();
    scene->addChild(MarkNode::create());
    director.runWithScene(scene);
    // If these 5 were kept, the count after the first frame would be 6.
    addDrawCalls(5); // drawing outside any frame
    director.mainLoop(0.025f);
    EXPECT_EQ(getDrawCallCount(), 1) << "the point of this frame alone";
    director.mainLoop(0.025f);
    EXPECT_EQ(getDrawCallCount(), 1);
    director.reset();
}
