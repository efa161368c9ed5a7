/*
 * Follows textures from their bytes to the pixels they leave on a software Canvas, and through the
 * loss and rebuilding of their texels. Most state sits in the shared TextureCache, which outlives
 * a single test, so the tests compare counts with an earlier value or clear the cache when done.
 * Objects come autoreleased, and the pool at the top of a test decides when they go. Texture row 0
 * is a picture's top row, while canvas y runs upwards, which is why the quads pair low y with a v
 * of 1.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 2 by 2 texture: red, green on the top row; blue, white below.
std::vector<std::uint8_t> fourColours()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// The corners run bottom left, bottom right, top left, top right. The bottom ones take v = 1, the
// texture's last row, so that the picture stands upright on a canvas whose y grows upwards.
void drawWhole(Canvas& canvas, const Texture2D& texture, Rect destination, Color4F tint)
{
    float x0 = destination.getMinX(), x1 = destination.getMaxX();
    float y0 = destination.getMinY(), y1 = destination.getMaxY();
    Canvas::TexturedVertex corners[4] = {{{x0, y0}, 0, 1}, {{x1, y0}, 1, 1}, {{x0, y1}, 0, 0}, {{x1, y1}, 1, 0}};
    canvas.drawTexturedQuad(texture, corners, tint);
}

} // namespace

TEST(TextureTest, QuadShowsTheTopRowOfTheTextureAtTheTop)
{
    AutoreleasePool pool;
    Texture2D* texture = Texture2D::createWithData(fourColours(), 2, 2, false);
    ASSERT_NE(texture, nullptr);
    // Nearest sampling makes each texel a flat block of 2 by 2 canvas pixels; smoothing would mix
    // colours into the corners that are checked.
    texture->setAliasTexParameters();
    Canvas canvas(4, 4);
    canvas.setBlendFunc(blendDisable);
    drawWhole(canvas, *texture, Rect(0, 0, 4, 4), {1, 1, 1, 1});
    EXPECT_EQ(canvas.pixelAt(0, 3), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas.pixelAt(3, 3), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(canvas.pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(canvas.pixelAt(3, 0), (Color4B{255, 255, 255, 255}));
}

TEST(TextureTest, TintedQuadHasTheTintsColour)
{
    AutoreleasePool pool;
    std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    Texture2D* texture = Texture2D::createWithData(white, 4, 4, true);
    Canvas canvas(4, 4);
    canvas.clear({0, 0, 0, 1});
    drawWhole(canvas, *texture, Rect(0, 0, 4, 4), {0, 0.5f, 1, 1});
    // White times 0.5 is 127.5, which is stored rounded up as 128.
    EXPECT_EQ(canvas.pixelAt(2, 2), (Color4B{0, 128, 255, 255}));
}

TEST(TextureTest, ContextLossDropsTexelsAndReloadRebuildsRegisteredOnes)
{
    AutoreleasePool pool;
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(fourColours(), 2, 2, false));
    Texture2D* registered = Texture2D::createWithImage(image);
    TextureCache::shared().registerImage(registered, image);
    Texture2D* unregistered = Texture2D::createWithData(fourColours(), 2, 2, false);

    TextureCache::shared().simulateContextLoss();
    EXPECT_FALSE(registered->hasTexels());
    EXPECT_FALSE(unregistered->hasTexels());
    Canvas canvas(2, 2);
    drawWhole(canvas, *registered, Rect(0, 0, 2, 2), {1, 1, 1, 1});
    EXPECT_EQ(canvas.pixelAt(0, 1), (Color4B{})) << "a lost texture draws nothing";

    // Just the registered texture has an image to be rebuilt from, so the result is 1 although two
    // textures lost their texels.
    EXPECT_EQ(TextureCache::shared().reloadAllTextures(), 1);
    EXPECT_TRUE(registered->hasTexels());
    EXPECT_EQ(registered->texelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_FALSE(unregistered->hasTexels());
}

TEST(TextureTest, RegistrationEndsWithTheTexture)
{
    AutoreleasePool pool;
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(fourColours(), 2, 2, false));
    // The cache is shared by the whole test program, so the count is compared with this value and
    // not with zero.
    std::size_t before = TextureCache::shared().liveTextureCount();
    {
        AutoreleasePool inner;
        Texture2D* texture = Texture2D::createWithImage(image);
        TextureCache::shared().registerImage(texture, image);
        // One reference is the outer pool's, the other belongs to the registration.
        EXPECT_EQ(image->getReferenceCount(), 2u);
    }
    EXPECT_EQ(TextureCache::shared().liveTextureCount(), before);
    // Draining the inner pool destroyed the texture, and its registration gave the image back;
    // otherwise the image would stay alive as long as the cache.
    EXPECT_EQ(image->getReferenceCount(), 1u);
}

TEST(TextureTest, StringTextureIsRenderedAgainAfterContextLoss)
{
    AutoreleasePool pool;
    FontDefinition font;
    font.fontSize = 20;
    Texture2D* texture = Texture2D::createWithString("8", font);
    ASSERT_NE(texture, nullptr);
    // A copy, so that the comparison below is with the texels from before the loss and not with
    // the texture's own, rebuilt ones.
    std::vector<std::uint8_t> before = texture->getTexels();
    TextureCache::shared().simulateContextLoss();
    TextureCache::shared().reloadAllTextures();
    EXPECT_EQ(texture->getTexels(), before);
}

TEST(TextureTest, InvalidSizesGiveNoTexture)
{
    AutoreleasePool pool;
    // One pixel takes four bytes, so three cannot fill a 1 by 1 texture.
    EXPECT_EQ(Texture2D::createWithData({1, 2, 3}, 1, 1, false), nullptr);
    EXPECT_EQ(Texture2D::createWithData({}, 0, 0, false), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(nullptr), nullptr);
    // The image was created but never given pixels.
    EXPECT_EQ(Texture2D::createWithImage(Image::create()), nullptr);
}

TEST(TextureTest, PicturesByNameAreMadeOnceAndKeptThroughAContextLoss)
{
    AutoreleasePool pool;
    testing_support::TempDataDir directory;
    testing_support::LogCapture log;
    std::string path = directory.path() + "cells.png";
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithRawData(fourColours(), 2, 2, false));
    ASSERT_TRUE(picture->saveToPngFile(path));

    Texture2D* texture = TextureCache::shared().addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texelAt(1, 0), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(TextureCache::shared().addImage(path), texture) << "the file is read once";
    EXPECT_EQ(TextureCache::shared().textureForKey(path), texture);
    // No registerImage call was made for this texture: addImage alone has to be enough for it to
    // come back.
    TextureCache::shared().simulateContextLoss();
    TextureCache::shared().reloadAllTextures();
    EXPECT_EQ(texture->texelAt(1, 0), (Color4B{0, 255, 0, 255}));

    // A picture the program makes stands in for a file under its name.
    Texture2D* made = Texture2D::createWithData(std::vector<std::uint8_t>(16, 255), 2, 2, true);
    // No file of this name is written, so the addImage below can be answered by the key alone.
    TextureCache::shared().addTexture(made, "made.png");
    EXPECT_EQ(TextureCache::shared().addImage("made.png"), made);

    EXPECT_EQ(TextureCache::shared().addImage(directory.path() + "missing.png"), nullptr);
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "TextureCache: no picture " + directory.path() + "missing.png"));
    // Empties the shared cache, so that neither name is found by a later test.
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(TextureCache::shared().textureForKey("made.png"), nullptr);
}

TEST(RenderTextureTest, TextureRowsRunFromTheBottomOfTheCanvas)
{
    AutoreleasePool pool;
    RenderTexture* target = RenderTexture::create(2, 2);
    ASSERT_NE(target, nullptr);
    target->beginWithClear({0, 0, 0, 0});
    Point bottomRow[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    target->getTarget().fillTriangleFan(bottomRow, 4, {1, 0, 0, 1});
    target->end();
    Texture2D* texture = target->getTexture();
    // Row 0 is the bottom row of the canvas here, the reverse of a texture made from a picture.
    // Whoever draws a render texture has to turn v round accordingly.
    EXPECT_EQ(texture->texelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(texture->texelAt(0, 1), (Color4B{}));
    Image* copy = target->newImage();
    ASSERT_NE(copy, nullptr);
    // The copy keeps the texture's row order; it is not flipped into a picture's top-first order.
    EXPECT_EQ(copy->getData(), texture->getTexels());
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}
