/*
 * Checks that Image keeps RGBA pixels intact through a PNG file and refuses input it cannot use.
 * The first two tests write an image built from raw bytes to a temporary directory and read it
 * back into a second one; the last feeds one image bad input again and again.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ImageTest, PngRoundTripKeepsThePixels)
{
    AutoreleasePool pool;
    testing_support::TempDataDir dir;
    // The third pixel has alpha 0 but a blue of 255, which would be lost if the colours were
    // premultiplied on the way.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(pixels, 2, 2, false));
    std::string path = dir.path() + "four.png";
    ASSERT_TRUE(image->saveToPngFile(path));

    Image* read = Image::create();
    ASSERT_TRUE(read->initWithPngFile(path));
    EXPECT_EQ(read->getWidth(), 2);
    EXPECT_EQ(read->getHeight(), 2);
    EXPECT_EQ(read->getData(), pixels);
}

TEST(ImageTest, PremultipliedImageIsWrittenStraight)
{
    AutoreleasePool pool;
    testing_support::TempDataDir dir;
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData({100, 50, 0, 128}, 1, 1, true));
    ASSERT_TRUE(image->saveToPngFile(dir.path() + "one.png"));
    Image* read = Image::create();
    ASSERT_TRUE(read->initWithPngFile(dir.path() + "one.png"));
    // Colours are divided by alpha again: 100 * 255 / 128 is 199.2 and 50 * 255 / 128 is 99.6,
    // rounded to 199 and 100.
    EXPECT_EQ(read->getData(), (std::vector<std::uint8_t>{199, 100, 0, 128}));
}

TEST(ImageTest, BrokenInputIsRefused)
{
    AutoreleasePool pool;
    testing_support::LogCapture log;
    Image* image = Image::create();
    EXPECT_FALSE(image->initWithPngData("not a png at all"));
    EXPECT_FALSE(image->initWithPngData({}));
    EXPECT_FALSE(image->initWithPngFile("/nonexistent/file.png"));
    EXPECT_FALSE(image->initWithRawData({1, 2, 3, 4}, 2, 1, false)) << "too few bytes";
    // The buffer has the right size here, so only the width, one above 65535, can be the reason.
    EXPECT_FALSE(image->initWithRawData(std::vector<std::uint8_t>(65536 * 4), 65536, 1, false)) << "16-bit sides";
    EXPECT_TRUE(image->isEmpty());

    // A valid header claiming 60000 by 60000 pixels is refused before
    // anything is allocated for it.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0, 0x6b, 0x9b, 0x6e, 0x4e};
    // The length is passed along because the header contains zero bytes, which would end a C
    // string.
    EXPECT_FALSE(image->initWithPngData(std::string_view(reinterpret_cast<const char*>(header), sizeof header)));
}
