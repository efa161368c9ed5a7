/*
 * Draws shapes through QVGenGuiUtils with the desktop's bitmap class as the host, then samples
 * single texels of the textures that come back. The fixture makes its own backend current before
 * each test and restores the previous one afterwards. Most samples lie well inside a fill, a
 * stroke or an empty area, so exact colours can be compared.
 */
#include "tools/dapplo/DesktopBitmaps.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "generic/view/QVGenGuiUtils.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Color4B;
using engine::Color4F;

namespace {

// The float colours are what the drawing calls take; the byte colours are what texelAt gives back.
constexpr Color4F red{1, 0, 0, 1}, blue{0, 0, 1, 1}, black{0, 0, 0, 1}, white{1, 1, 1, 1};
constexpr Color4B redTexel{255, 0, 0, 255}, blueTexel{0, 0, 255, 255}, blackTexel{0, 0, 0, 255},
    clear{0, 0, 0, 0};

// The desktop's bitmap class behind the in-process backend.
class DesktopBitmapsTest : public testing::Test {
protected:
    void SetUp() override
    {
        registerDesktopBitmaps(backend);
        previous = host::currentBackend();
        host::setBackend(&backend);
    }
    void TearDown() override { host::setBackend(previous); }
    host::InProcessBackend backend;
    host::HostBackend* previous = nullptr;
    // Declared last, so it is destroyed first, while `backend` still exists.
    engine::AutoreleasePool pool;
};

} // namespace

// Texels are rows from the top, as the host's bitmaps are.
TEST_F(DesktopBitmapsTest, ShapesAreDrawnUprightWithFillAndStroke)
{
    engine::Texture2D* star = QVGenGuiUtils::textureStarInRect(40.9f, 40.2f, red);
    ASSERT_NE(star, nullptr);
    // The fraction of a size is dropped: 40.9 gives 40 texels.
    EXPECT_EQ(star->getPixelsWide(), 40);
    EXPECT_TRUE(star->hasPremultipliedAlpha());
    EXPECT_EQ(star->texelAt(20, 20), redTexel);
    EXPECT_EQ(star->texelAt(20, 4), redTexel) << "a point at the top";
    EXPECT_EQ(star->texelAt(20, 35), clear) << "between the two lower points";
    EXPECT_EQ(star->texelAt(0, 0), clear);

    engine::Texture2D* circle = QVGenGuiUtils::textureCircleInRect(40, 40, 18, blue, black, 4);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->texelAt(20, 20), blueTexel);
    EXPECT_EQ(circle->texelAt(20, 4), blackTexel) << "16 from the centre: the stroke";
    EXPECT_EQ(circle->texelAt(1, 1), clear);

    engine::Texture2D* rounded = QVGenGuiUtils::textureRoundedRect(40, 30, 8, 8, blue, black, 3);
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->getPixelsHigh(), 30);
    EXPECT_EQ(rounded->texelAt(20, 15), blueTexel);
    EXPECT_EQ(rounded->texelAt(1, 15), blackTexel);
    EXPECT_EQ(rounded->texelAt(0, 0), clear) << "the corner is rounded off";

    engine::Texture2D* gradient = QVGenGuiUtils::textureCircleGradientInRect(40, 40, 20, white, blue, 0);
    ASSERT_NE(gradient, nullptr);
    // White and blue both have full blue, so red alone shows the blend. A linear one leaves about
    // 13 of 255 at 19 of the 20 radius, well under the limit of 40.
    Color4B middle = gradient->texelAt(20, 20), rim = gradient->texelAt(20, 1);
    EXPECT_GT(middle.r, 230) << "the first colour in the middle";
    EXPECT_EQ(middle.b, 255);
    EXPECT_LT(rim.r, 40);
    EXPECT_EQ(rim.b, 255);

    engine::Texture2D* cross = QVGenGuiUtils::textureXInRect(30, 30, 4, red, 3);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->texelAt(15, 15), redTexel);
    EXPECT_EQ(cross->texelAt(6, 6), redTexel);
    // Above the centre, between the two upper arms.
    EXPECT_EQ(cross->texelAt(15, 4), clear);
}

TEST_F(DesktopBitmapsTest, LineCoordinatesRunDownwardsFromTheTop)
{
    engine::Texture2D* line = QVGenGuiUtils::textureLineInRect({40, 30}, {2, 2}, {38, 28}, 3, red);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->texelAt(20, 15), redTexel);
    EXPECT_EQ(line->texelAt(4, 3), redTexel) << "it starts at the top-left";
    // The line passes x = 4 at about y = 3.4. Counted from the bottom that would be about 26.6, so
    // a flipped drawing would colour this texel.
    EXPECT_EQ(line->texelAt(4, 26), clear);
}

TEST_F(DesktopBitmapsTest, WildArgumentsGiveADefinedBitmapOrNone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::infinity();
    // A stroke wider than the bitmap: all stroke, no fill.
    engine::Texture2D* rounded = QVGenGuiUtils::textureRoundedRect(20, 20, 4, 4, blue, black, 1000);
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->texelAt(10, 10), blackTexel);
    engine::Texture2D* circle = QVGenGuiUtils::textureCircleInRect(20, 20, nan, blue, black, huge);
    ASSERT_NE(circle, nullptr);
    // A radius that is not a number draws nothing in the middle, even with an endless stroke.
    EXPECT_EQ(circle->texelAt(10, 10), clear);
    // For these three, what is drawn is left open; they must just return a bitmap.
    EXPECT_NE(QVGenGuiUtils::textureCircleInRect(20, 20, huge, blue, black, 2), nullptr);
    EXPECT_NE(QVGenGuiUtils::textureCircleGradientInRect(20, 20, huge, white, blue, nan), nullptr);
    EXPECT_NE(QVGenGuiUtils::textureRoundedRect(20, 20, huge, nan, blue, black, -5), nullptr);
    // No bitmap of no size: the host does not call back.
    EXPECT_EQ(QVGenGuiUtils::textureStarInRect(0, 10, red), nullptr);
    EXPECT_EQ(QVGenGuiUtils::textureLineInRect({10, -3}, {0, 0}, {1, 1}, 1, red), nullptr);
}
