/*
 * Checks that a canvas which redraws only what differs from its previous frame ends up with the
 * pixels of one that draws everything. A seeded generator builds a Scene of random shapes,
 * changeScene alters it a little between frames, and drawScene replays it into a retained canvas,
 * between beginRetainedFrame and endRetainedFrame, and into a fresh canvas for comparison. The
 * rectangle that endRetainedFrame returns tells how much was redrawn.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

// One draw call of a test frame; `kind` picks the canvas operation.
struct Shape {
    int kind = 0; // 0 fan, 1 lines, 2 points, 3 textured quad, 4 scissored strip
    Point at;
    float size = 10;
    Color4F color;
    BlendFunc blend = blendAlphaNonPremultiplied;
    // Radians, around the point `at`.
    float turn = 0;
};

// Vector order is drawing order, so inserting or erasing a shape also shifts the place of those
// after it in the frame.
struct Scene {
    std::vector<Shape> shapes;
    RefPtr<Texture2D> texture;
};

// Alpha is 1 for a quarter of the draws, 0 for a fifth of the rest (15 in 100) and anything
// between for the others, so the edge cases of blending come up often.
Color4F randomColour(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0, 1);
    // Some fully opaque, some fully transparent, most in between.
    float alpha = random() % 4 == 0 ? 1.0f : random() % 5 == 0 ? 0.0f : unit(random);
    return {unit(random), unit(random), unit(random), alpha};
}

// The shape follows from the order in which the generator is asked, so adding or moving a draw
// changes all that comes after it for the same seed.
Shape randomShape(std::mt19937& random, int width, int height)
{
    // Positions reach 10 units past each edge, so the canvas border cuts some shapes.
    std::uniform_real_distribution<float> x(-10, static_cast<float>(width) + 10);
    std::uniform_real_distribution<float> y(-10, static_cast<float>(height) + 10);
    std::uniform_real_distribution<float> size(2, 40);
    const BlendFunc blends[] = {blendAlphaNonPremultiplied, blendAlphaPremultiplied, blendDisable,
                                {blend::ONE_MINUS_DST_COLOR, blend::ZERO}};
    Shape shape;
    shape.kind = static_cast<int>(random() % 5);
    shape.at = {x(random), y(random)};
    shape.size = size(random);
    shape.color = randomColour(random);
    shape.blend = blends[random() % 4];
    shape.turn = std::uniform_real_distribution<float>(0, 6.3f)(random);
    return shape;
}

// The transform is popped and the scissor switched off again at the end, but the blend factors
// stay set, so each shape sets its own first.
void drawShape(Canvas& canvas, const Shape& shape, const Texture2D& texture)
{
    canvas.setBlendFunc(shape.blend);
    canvas.pushTransform();
    const float cosine = std::cos(shape.turn), sine = std::sin(shape.turn);
    // Turns the shape around its own origin and moves that origin to `at`; the points below are
    // relative to it.
    canvas.concatTransform({cosine, sine, -sine, cosine, shape.at.x, shape.at.y});
    const float s = shape.size;
    switch (shape.kind) {
    case 0: {
        Point fan[] = {{0, 0}, {s, 0}, {s * 0.7f, s * 0.7f}, {0, s}, {-s * 0.7f, s * 0.2f}};
        canvas.fillTriangleFan(fan, 5, shape.color);
        break;
    }
    case 1: {
        Point lines[] = {{0, 0}, {s, s * 0.3f}, {-s, s}, {s * 0.5f, -s}};
        canvas.drawLines(lines, 4, 1 + s / 10, shape.color);
        break;
    }
    case 2: {
        Point points[] = {{0, 0}, {s, 0}, {0, s}};
        canvas.drawPoints(points, 3, s / 4, shape.color);
        break;
    }
    case 3: {
        Canvas::TexturedVertex corners[4] = {{{0, 0}, 0, 1}, {{s, 0}, 1, 1}, {{0, s}, 0, 0}, {{s, s}, 1, 0}};
        canvas.drawTexturedQuad(texture, corners, shape.color);
        break;
    }
    default: {
        canvas.setScissorEnabled(true);
        // The strip is a square of side 2s, so an s by s rectangle cannot hold all of it and does
        // cut. The casts round towards zero, and as `at` goes down to -10 the rectangle may start
        // at -15, outside the canvas.
        canvas.setScissorRect(static_cast<int>(shape.at.x) - 5, static_cast<int>(shape.at.y) - 5,
                              static_cast<int>(s), static_cast<int>(s));
        Point strip[] = {{-s, -s}, {s, -s}, {-s, s}, {s, s}};
        canvas.fillTriangleStrip(strip, 4, shape.color);
        canvas.setScissorEnabled(false);
        break;
    }
    }
    canvas.popTransform();
}

void drawScene(Canvas& canvas, const Scene& scene)
{
    // The retained canvas still has the blend factors of the last shape it drew, which a fresh
    // canvas does not; setting them here makes both start alike.
    canvas.setBlendFunc(blendDisable);
    canvas.clear({0.1f, 0.2f, 0.3f, 1});
    for (const Shape& shape : scene.shapes)
        drawShape(canvas, shape, *scene.texture);
}

// Colour bytes may be larger than their alpha, which premultiplied texels do not allow, so the
// callers pass false for that flag.
std::vector<std::uint8_t> randomTexels(std::mt19937& random, int texels)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(texels) * 4);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// What changes between two frames of a scene: a shape moves, turns,
// changes colour, comes or goes, or the texture's texels change.
void changeScene(std::mt19937& random, Scene& scene, int width, int height)
{
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
        // With no shapes the index is 0, since a modulo by zero is undefined. Inserting at begin()
        // + 0 is still valid then, and the cases that need a shape test for emptiness themselves.
        std::size_t at = scene.shapes.empty() ? 0 : random() % scene.shapes.size();
        switch (random() % 6) {
        // The new shape goes in before the one at the index, so it is last in drawing order only
        // when the list was empty.
        case 0: scene.shapes.insert(scene.shapes.begin() + at, randomShape(random, width, height)); break;
        case 1:
            if (!scene.shapes.empty())
                scene.shapes.erase(scene.shapes.begin() + at);
            break;
        case 2:
            if (!scene.shapes.empty())
                scene.shapes[at].at.x += std::uniform_real_distribution<float>(-3, 3)(random);
            break;
        case 3:
            if (!scene.shapes.empty())
                scene.shapes[at].color = randomColour(random);
            break;
        case 4:
            if (!scene.shapes.empty())
                scene.shapes[at].turn += 0.1f;
            break;
        // The texture object stays the same and only its texels change, so comparing pointers
        // alone would miss this change.
        default: scene.texture->initWithData(randomTexels(random, 16), 4, 4, false); break;
        }
    }
}

} // namespace

// Frame after frame of a changing scene, a retained canvas holds the same
// pixels as a canvas that draws every frame whole, whatever changed.
TEST(CanvasRetainedFrameTest, HoldsThePixelsOfAWholeFrameEveryFrame)
{
    AutoreleasePool pool;
    constexpr int width = 97, height = 61;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 random(seed);
        Scene scene;
        scene.texture = Texture2D::createWithData(randomTexels(random, 16), 4, 4, false);
        for (int i = 0; i < 40; ++i)
            scene.shapes.push_back(randomShape(random, width, height));
        Canvas retained(width, height);
        int unchangedFrames = 0;
        for (int frame = 0; frame < 60; ++frame) {
            // Frames 3, 10, 17 and so on up to 59, nine in all, repeat the scene of the frame
            // before and give unchangedFrames something to count.
            if (frame % 7 != 3) // some frames change nothing
                changeScene(random, scene, width, height);
            retained.beginRetainedFrame();
            drawScene(retained, scene);
            Canvas::PixelRect redrawn = retained.endRetainedFrame();
            unchangedFrames += redrawn.empty();
            // A new canvas each time has no earlier frame to lean on, which makes it the
            // reference.
            Canvas whole(width, height);
            drawScene(whole, scene);
            // Later frames build on the pixels of this one, so the run stops at the first
            // difference; seed and frame say where to find it again.
            ASSERT_EQ(retained.getPixels(), whole.getPixels()) << "seed " << seed << ", frame " << frame;
        }
        EXPECT_GT(unchangedFrames, 0) << "a frame that changes nothing draws nothing";
    }
}

// The first frame, and the first after forgetRetainedFrame, draw all of
// the canvas; a frame like the last draws nothing.
TEST(CanvasRetainedFrameTest, RedrawsAllOnlyWhenItHasNoFrameToCompare)
{
    Canvas canvas(20, 10);
    Point quad[] = {{2, 2}, {8, 2}, {2, 8}, {8, 8}};
    auto frame = [&](Color4F colour) {
        canvas.beginRetainedFrame();
        canvas.clear({0, 0, 0, 0});
        canvas.fillTriangleStrip(quad, 4, colour);
        return canvas.endRetainedFrame();
    };
    Canvas::PixelRect first = frame({1, 0, 0, 1});
    EXPECT_EQ(first.width * first.height, 200);
    EXPECT_TRUE(frame({1, 0, 0, 1}).empty());
    Canvas::PixelRect changed = frame({0, 1, 0, 1});
    // The quad spans 2 to 8 on both axes. The clear is the same in both frames, so it does not
    // widen the rectangle.
    EXPECT_EQ(changed.width, 6);
    EXPECT_EQ(changed.height, 6);
    EXPECT_EQ(canvas.pixelAt(5, 5), (Color4B{0, 255, 0, 255}));
    canvas.forgetRetainedFrame();
    // The colour is that of the frame before, so without forgetRetainedFrame this rectangle would
    // be empty.
    Canvas::PixelRect again = frame({0, 1, 0, 1});
    EXPECT_EQ(again.width * again.height, 200);
}
