/*
 * Checks the textures that QVGenGuiUtils draws as strips: equal cells side by side, with one
 * number or text in each. The tests read the texels back and judge them by how much ink a cell has
 * and in which rows, so they need no stored pictures and bear small differences between fonts.
 * Size, alpha flags, colour, the return of a strip after a lost context and the inputs that give
 * null are covered too.
 */
#include "generic/view/QVGenGuiUtils.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

// Texels of the cell with more than half coverage.
int inkInCell(const engine::Texture2D& strip, int cell, int cellWidth)
{
    // Cell n starts at x = n * cellWidth. The comparison adds 1 for each texel above 128 and 0 for
    // the others, so faint edges of a glyph do not count.
    int ink = 0;
    for (int y = 0; y < strip.getPixelsHigh(); ++y)
        for (int x = cell * cellWidth; x < (cell + 1) * cellWidth; ++x)
            ink += strip.texelAt(x, y).a > 128;
    return ink;
}

// Rows of the cell that have ink, top first (texture rows run downwards).
std::pair<int, int> inkRows(const engine::Texture2D& strip, int cell, int cellWidth)
{
    // Both stay -1 when the cell has no ink, so a caller must check before using them as rows.
    int first = -1, last = -1;
    for (int y = 0; y < strip.getPixelsHigh(); ++y)
        for (int x = cell * cellWidth; x < (cell + 1) * cellWidth; ++x)
            if (strip.texelAt(x, y).a > 128) {
                // Rows are visited from the top down, so the first hit fixes the upper bound and
                // each later one moves the lower bound on.
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

} // namespace

TEST(QVGenGuiUtilsTexturesTest, DigitStripHasOneInkedCellPerNumber)
{
    engine::AutoreleasePool pool;
    // The second argument is a count and not the last number: 0 and 10 give the digits 0 to 9, and
    // ten cells of 20 make the width of 200.
    engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(0, 10, engine::Size(20, 30),
                                                                    engine::String::create("Helvetica"), 24, false);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getPixelsWide(), 200);
    EXPECT_EQ(strip->getPixelsHigh(), 30);
    EXPECT_TRUE(strip->hasPremultipliedAlpha());
    EXPECT_TRUE(strip->isAntiAliased());
    for (int cell = 0; cell < 10; ++cell)
        EXPECT_GT(inkInCell(*strip, cell, 20), 10) << "cell " << cell;
    // "1" has less ink than "8".
    EXPECT_LT(inkInCell(*strip, 1, 20), inkInCell(*strip, 8, 20));
    // The cache has to know the strip, because it is the cache that brings the texels back after a
    // context loss.
    EXPECT_TRUE(engine::TextureCache::shared().hasRegisteredImage(strip));
}

TEST(QVGenGuiUtilsTexturesTest, StripTexelsRunTheWayTheRenderTargetWrites)
{
    // The digits are drawn flipped into the render target, whose rows run
    // from the bottom: in the texture, the top of the "7" (its bar) comes
    // in the first rows of ink, so a normal sprite of the strip shows it
    // upright.
    engine::AutoreleasePool pool;
    engine::Texture2D* strip =
        QVGenGuiUtils::textureForValuesRange(7, 1, engine::Size(30, 40), engine::String::create("Helvetica"), 32, false);
    ASSERT_NE(strip, nullptr);
    auto [first, last] = inkRows(*strip, 0, 30);
    // Without ink the first row would be -1, and the loop below would read outside the texture.
    ASSERT_GE(first, 0);
    int barRow = 0, barInk = 0;
    for (int y = first; y <= last; ++y) {
        int ink = 0;
        for (int x = 0; x < 30; ++x)
            ink += strip->texelAt(x, y).a > 128;
        // The strict comparison keeps the topmost of several equally wide rows.
        if (ink > barInk)
            barInk = ink, barRow = y;
    }
    // In a strip that was upside down the bar would be near the last row of ink, many rows from
    // the first.
    EXPECT_LT(barRow - first, 3) << "the widest row of a 7 is its top bar";
}

TEST(QVGenGuiUtilsTexturesTest, StripComesBackAfterContextLoss)
{
    engine::AutoreleasePool pool;
    engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(0, 10, engine::Size(20, 30),
                                                                    engine::String::create("Helvetica"), 24, false);
    ASSERT_NE(strip, nullptr);
    // The texels are copied before the loss, since the texture itself has none left afterwards.
    std::vector<std::uint8_t> before = strip->getTexels();
    engine::TextureCache::shared().simulateContextLoss();
    EXPECT_FALSE(strip->hasTexels());
    engine::TextureCache::shared().reloadAllTextures();
    // Equal bytes prove that the digits were drawn again, and not just that memory of the right
    // size came back.
    EXPECT_EQ(strip->getTexels(), before);
    EXPECT_TRUE(strip->hasPremultipliedAlpha());
}

TEST(QVGenGuiUtilsTexturesTest, ValuesStripDrawsStringsAndIntegersAndSkipsTheRest)
{
    engine::AutoreleasePool pool;
    engine::Array* values = engine::Array::create();
    values->addObject(engine::String::create("A"));
    values->addObject(engine::Integer::create(42));
    // An array is neither a string nor an integer. Its cell stays blank but keeps its place, so a
    // value's index in the list is still its cell in the strip.
    values->addObject(engine::Array::create());
    engine::Texture2D* strip =
        QVGenGuiUtils::textureForValues(values, engine::Size(30.5f, 20), engine::String::create("Helvetica"), 14, true);
    ASSERT_NE(strip, nullptr);
    // The width is rounded up per cell, not for the whole strip: 3 * 31 = 93, where 3 * 30.5 =
    // 91.5 would give 92.
    EXPECT_EQ(strip->getPixelsWide(), 93) << "each cell is rounded up to 31";
    EXPECT_EQ(strip->getPixelsHigh(), 20);
    EXPECT_GT(inkInCell(*strip, 0, 31), 5);
    EXPECT_GT(inkInCell(*strip, 1, 31), 5);
    EXPECT_EQ(inkInCell(*strip, 2, 31), 0);
}

TEST(QVGenGuiUtilsTexturesTest, StyleColoursTheText)
{
    engine::AutoreleasePool pool;
    engine::FontDefinition style;
    style.fillColor = {255, 0, 0};
    engine::Texture2D* strip = QVGenGuiUtils::textureForValuesRange(
        8, 1, engine::Size(20, 30), engine::String::create("Helvetica"), 24, false, &style);
    ASSERT_NE(strip, nullptr);
    bool red = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            engine::Color4B t = strip->texelAt(x, y);
            // Only a fully covered texel shows the pure colour: with premultiplied alpha the
            // smoothed edges have a red value below 255. One such texel is enough.
            red |= t.a == 255 && t.r == 255 && t.g == 0 && t.b == 0;
        }
    EXPECT_TRUE(red);
}

TEST(QVGenGuiUtilsTexturesTest, EmptyOrOversizedStripsGiveNull)
{
    engine::AutoreleasePool pool;
    auto* font = engine::String::create("Helvetica");
    EXPECT_EQ(QVGenGuiUtils::textureForValuesRange(0, 0, engine::Size(20, 30), font, 24, false), nullptr);
    // A negative count is treated like zero.
    EXPECT_EQ(QVGenGuiUtils::textureForValuesRange(0, -3, engine::Size(20, 30), font, 24, false), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureForValuesRange(0, 10, engine::Size(0, 30), font, 24, false), nullptr);
    // 100000 cells of 20 would be 2000000 pixels wide, more than a texture can be.
    EXPECT_EQ(QVGenGuiUtils::textureForValuesRange(0, 100000, engine::Size(20, 30), font, 24, false), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureForValues(engine::Array::create(), engine::Size(20, 30), font, 24, false), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureForValues(nullptr, engine::Size(20, 30), font, 24, false), nullptr);
}
