/*
 * Renders short strings and judges the bitmaps by measurement instead of by stored pictures, so
 * the checks hold for whichever installed font is found. inkOf reduces an image to the count and
 * bounding box of its opaque pixels, and the tests compare these, or the image sizes, with loose
 * limits. The tests that render open an AutoreleasePool first, which takes the images when the
 * test ends.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The bounds start inverted, so the first pixel found sets all four; with a count of 0 they mean
// nothing.
struct Ink {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink inkOf(const Image& image)
{
    Ink ink;
    // The fourth byte of a pixel is its alpha. Faint antialiased edge pixels, at 128 or below, are
    // left out.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4 + 3] > 128) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

} // namespace

TEST(TextRendererTest, HelveticaFallsBackToAnInstalledFont)
{
    EXPECT_FALSE(TextRenderer::resolveFontFile("Helvetica").empty());
    EXPECT_FALSE(TextRenderer::resolveFontFile("No Such Font Family 12345").empty());
}

TEST(TextRendererTest, TextIsCentredInItsBox)
{
    AutoreleasePool pool;
    FontDefinition font;
    font.fontSize = 24;
    font.dimensions = Size(40, 40);
    Image* image = TextRenderer::renderText("0", font);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 40);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    Ink ink = inkOf(*image);
    ASSERT_GT(ink.count, 20);
    // Columns 0 to 39 have their middle at 19.5; the tolerance allows for a glyph that is not
    // symmetric in its advance.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 19.5, 2.5);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 19.5, 3.5);
}

TEST(TextRendererTest, ZeroDimensionsFitTheText)
{
    AutoreleasePool pool;
    FontDefinition font;
    font.fontSize = 16;
    Image* one = TextRenderer::renderText("1", font);
    Image* many = TextRenderer::renderText("1111", font);
    Image* twoLines = TextRenderer::renderText("1\n1", font);
    ASSERT_TRUE(one && many && twoLines);
    EXPECT_GT(many->getWidth(), 3 * one->getWidth());
    EXPECT_GT(twoLines->getHeight(), one->getHeight());
}

TEST(TextRendererTest, FillColourAndStrokeAreApplied)
{
    AutoreleasePool pool;
    FontDefinition font;
    font.fontSize = 30;
    font.fillColor = {255, 0, 0};
    Image* plain = TextRenderer::renderText("I", font);
    font.strokeEnabled = true;
    font.strokeSize = 2;
    font.strokeColor = {0, 0, 255};
    Image* stroked = TextRenderer::renderText("I", font);
    ASSERT_TRUE(plain && stroked);
    Ink plainInk = inkOf(*plain);
    Ink strokedInk = inkOf(*stroked);
    EXPECT_GT(strokedInk.count, plainInk.count);
    bool sawRed = false;
    // Partly covered edge pixels have an alpha below 255, so one solid pixel inside the stem is
    // enough.
    for (std::size_t i = 0; i < plain->getData().size(); i += 4)
        sawRed |= plain->getData()[i] == 255 && plain->getData()[i + 1] == 0 && plain->getData()[i + 3] == 255;
    EXPECT_TRUE(sawRed);
}

TEST(TextRendererTest, OversizedBoxIsRefused)
{
    AutoreleasePool pool;
    FontDefinition font;
    font.dimensions = Size(100000, 10);
    EXPECT_EQ(TextRenderer::renderText("1", font), nullptr);
}
