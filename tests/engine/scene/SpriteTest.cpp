/*
 * Checks the quads sprites produce: position and scale, texture coordinates, flips, tint and blend
 * factors. One test draws through a batch node, a scene and the director, so its corners carry the
 * node transforms; others call draw on the sprite with the fixture's renderer and look at what the
 * sprite passes by itself. A fake texture supplies the size and the alpha mode, with no pixels
 * behind it.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatchNode.h"
#include "tests/engine/scene/RecordingSceneTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class FakeTexture : public TextureBase {
public:
    // The result is autoreleased, so the fixture's pool keeps it until the test is over unless
    // something else retains it.
    static FakeTexture* create(int width, int height, bool premultiplied)
    {
        auto* texture = autoreleased(new FakeTexture);
        texture->width_ = width;
        texture->height_ = height;
        texture->premultiplied_ = premultiplied;
        return texture;
    }
    int getPixelsWide() const override { return width_; }
    int getPixelsHigh() const override { return height_; }
    bool hasPremultipliedAlpha() const override { return premultiplied_; }

private:
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
};

class SpriteTest : public RecordingSceneTest {};

TEST_F(SpriteTest, SpriteDrawsItsTextureRegionScaledFromItsAnchor)
{
    // A cell square: texel (2, 2) of a 4 × 8 texture, stretched to 32 points.
    FakeTexture* texture = FakeTexture::create(4, 8, false);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 1);
    Sprite* square = Sprite::createWithTexture(batch->getTexture(), {2, 2, 1, 1});
    square->setAnchorPoint({0, 0});
    square->setScale(32);
    square->setPosition({64, 32});
    square->setColor({10, 20, 30});
    batch->addChild(square);
    Scene* scene = Scene::create();
    scene->addChild(batch);
    Director::shared().runWithScene(scene);
    Director::shared().drawScene();

    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& quad = renderer.quads[0];
    EXPECT_TRUE(quad.textured);
    EXPECT_EQ(quad.texture, texture);
    EXPECT_EQ(quad.corners[0], Point(64, 32));
    // The region is one texel wide and high and the anchor is its corner, so a scale of 32 reaches
    // from (64, 32) to (96, 64).
    EXPECT_EQ(quad.corners[3], Point(96, 64));
    // Texel 2 of 4 across spans 2/4 = 0.5 to 3/4 = 0.75. Row 2 of 8 spans 0.25 to 0.375, with the
    // larger v at the bottom because rows count downwards from the top of the texture.
    EXPECT_EQ(quad.u[0], 0.5f);
    EXPECT_EQ(quad.u[3], 0.75f);
    EXPECT_EQ(quad.v[0], 0.375f) << "the bottom corners take the region's lower texel row";
    EXPECT_EQ(quad.v[3], 0.25f);
    EXPECT_EQ(quad.color, (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(quad.blend, blendFactorsStraightAlpha);
}

TEST_F(SpriteTest, FlipsSwapTheTextureCoordinates)
{
    Sprite* digit = Sprite::createWithTexture(FakeTexture::create(10, 10, false));
    digit->setFlipY(true);
    digit->draw(renderer);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].v[0], 0.0f);
    EXPECT_EQ(renderer.quads[0].v[2], 1.0f);
    digit->setFlipX(true);
    digit->draw(renderer);
    // Index 1 is the second draw; the first quad is still in the list.
    EXPECT_EQ(renderer.quads[1].u[0], 1.0f);
    EXPECT_EQ(digit->getContentSize(), Size(10, 10));
    EXPECT_EQ(digit->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(SpriteTest, PremultipliedTextureGetsAPremultipliedTint)
{
    Sprite* sprite = Sprite::createWithTexture(FakeTexture::create(2, 2, true));
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    // Each channel is multiplied by the opacity over 255: 255 gives 128, 128 gives 128 × 128 / 255
    // = 64, and 0 stays 0. The alpha is the opacity itself.
    EXPECT_EQ(sprite->getQuadColor(), (Color4B{128, 64, 0, 128}));
    EXPECT_EQ(sprite->getBlendFunc(), blendFactorsPremultiplied);
}

TEST_F(SpriteTest, SpriteWithoutATextureDrawsNothing)
{
    Sprite::create()->draw(renderer);
    EXPECT_TRUE(renderer.quads.empty());
    // Without a texture a sprite can still be created, but a batch node cannot: its factory
    // returns null.
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}

} // namespace
