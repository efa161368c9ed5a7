// The scene graph's sprites and colour layers drawn by the canvas renderer,
// one frame step of the director at a time.

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Joins the shared director to a 20 by 20 canvas for each test. A test builds its scene, runs it
// and calls frame() before it reads pixels; changes to a node show only after another frame().
class SceneRenderingTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::shared().setFrameSize({20, 20});
        Director::shared().setRenderer(&renderer);
    }
    // The director holds the address of the fixture's renderer, and TearDown runs before the
    // members are destroyed.
    void TearDown() override { Director::shared().reset(); }

    // One frame; the scene's objects stay alive in the test's pool.
    void frame() { Director::shared().drawScene(); }

    AutoreleasePool pool;
    // Declared before the renderer, which is built from it and is destroyed first.
    Canvas canvas{20, 20};
    CanvasRenderer renderer{canvas, true};
};

// White times a tint is the tint itself. With alpha 255 the same bytes are valid premultiplied and
// straight, so the flag alone makes the difference.
Texture2D* whiteTexture(bool premultiplied)
{
    return Texture2D::createWithData(std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4, premultiplied);
}

} // namespace

TEST_F(SceneRenderingTest, TintedSpriteHasTheTintsColour)
{
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(whiteTexture(true));
    sprite->setPosition({10, 10});
    sprite->setScale(2);
    sprite->setColor({255, 128, 0});
    scene->addChild(sprite);
    Director::shared().runWithScene(scene);
    frame();
    // The 4 by 4 texture scaled by 2 covers 8 pixels around (10, 10), from 6 to 13, so pixel 5 is
    // outside.
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{255, 128, 0, 255}));
    EXPECT_EQ(canvas.pixelAt(6, 6), (Color4B{255, 128, 0, 255})) << "8 by 8 around its centre";
    EXPECT_EQ(canvas.pixelAt(5, 5), (Color4B{}));

    sprite->setOpacity(128);
    frame();
    // 255 and 128 times 128 / 255 give 128 and 64. The alpha of 128 also shows that the frame was
    // cleared: over the opaque sprite of the frame before it would be 255.
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{128, 64, 0, 128})) << "premultiplied by the opacity";
}

TEST_F(SceneRenderingTest, FlippedSpriteMirrorsItsTexture)
{
    // Top row red, bottom row blue.
    std::vector<std::uint8_t> texels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithData(texels, 2, 2, false));
    static_cast<Texture2D*>(sprite->getTexture())->setAliasTexParameters();
    // With the anchor in the corner the sprite covers pixels 0 and 1 on both axes, one texel each.
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    Director::shared().runWithScene(scene);
    frame();
    // Canvas rows count upwards, so the first texel row, the red one, is at y 1.
    EXPECT_EQ(canvas.pixelAt(0, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas.pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
    sprite->setFlipY(true);
    frame();
    EXPECT_EQ(canvas.pixelAt(0, 1), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvas.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
}

TEST_F(SceneRenderingTest, BackgroundLayerInvertsWhatLiesBelow)
{
    Scene* scene = Scene::create();
    LayerColor* below = LayerColor::create({255, 0, 0, 255}, 20, 20);
    // The red layer has the lower z order, so it is already on the canvas when the layer at -1
    // inverts it.
    scene->addChild(below, -2);
    // No size is given, so the layer takes that of the window, which SetUp has set to 20 by 20.
    LayerColor* background = LayerColor::create({255, 255, 255, 255});
    background->setBlendFunc({0x0307, 0});
    scene->addChild(background, -1);
    Director::shared().runWithScene(scene);
    frame();
    EXPECT_EQ(canvas.pixelAt(5, 5), (Color4B{0, 255, 255, 0}));
    EXPECT_EQ(canvas.pixelAt(19, 19), (Color4B{0, 255, 255, 0})) << "the layer is the window's size";
}

TEST_F(SceneRenderingTest, LostTextureDrawsNothingUntilReloaded)
{
    Scene* scene = Scene::create();
    Texture2D* texture = whiteTexture(true);
    Image* image = Image::create();
    image->initWithRawData(texture->getTexels(), 4, 4, true);
    // Registered before the loss, so that the cache has a copy of the texels to fill the texture
    // from.
    TextureCache::shared().registerImage(texture, image);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition({10, 10});
    scene->addChild(sprite);
    Director::shared().runWithScene(scene);

    TextureCache::shared().simulateContextLoss();
    frame();
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{}));
    TextureCache::shared().reloadAllTextures();
    // The sprite was not touched in between: the same texture object has its texels back.
    frame();
    EXPECT_EQ(canvas.pixelAt(10, 10), (Color4B{255, 255, 255, 255}));
}
