/*
 * Runs the gallery command into a temporary directory and decodes the PNG files it wrote. Most
 * pictures need only be readable; the board is also sampled at a tinted cell and on both sides of
 * its bottom edge.
 */
#include "tools/dapplo/Dapplo.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pixel at (x, y) counted from the bottom row, as the canvas counts.
engine::Color4B pixelAt(const engine::Image& image, int x, int y)
{
    // Image rows are stored from the top, so y = 0 is the last row.
    int row = image.getHeight() - 1 - y;
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(row) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool isRed(engine::Color4B color)
{
    return color.r > 200 && color.g < 60 && color.b < 60;
}

} // namespace

TEST(GalleryCommandTest, EveryPictureIsWrittenAndTheBoardShowsItsTintAndClipping)
{
    engine::AutoreleasePool pool;
    testing_support::TempDataDir data;
    std::string directory = data.path() + "gallery";
    testing::internal::CaptureStdout();
    int status = runDapplo({"gallery", "--data-dir", data.path(), directory});
    // Ends the capture before the assertion can leave the test; the text is not needed.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);

    for (const char* name : {"primitives", "strips", "outlines", "cursors", "digits", "masked", "host-shapes"}) {
        SCOPED_TRACE(name);
        engine::Image* picture = engine::Image::create();
        EXPECT_TRUE(picture->initWithPngFile(directory + "/" + name + ".png"));
    }

    // The board sits at (20, 20) at zoom 1.6, cells of 32.
    engine::Image* board = engine::Image::create();
    ASSERT_TRUE(board->initWithPngFile(directory + "/board.png"));
    // A cell is 32 * 1.6 = 51.2 pixels, so (199, 97) is the middle of column 3, row 1 from the
    // bottom: 20 + 3.5 * 51.2 = 199.2 and 20 + 1.5 * 51.2 = 96.8.
    engine::Color4B tinted = pixelAt(*board, 199, 97);
    EXPECT_NEAR(tinted.r, 127, 2) << "the tint action ran to its end over the frames";
    EXPECT_NEAR(tinted.g, 208, 2);
    EXPECT_NEAR(tinted.b, 243, 2);
    // The cursor frame's left side runs past the board's bottom edge.
    EXPECT_TRUE(isRed(pixelAt(*board, 173, 60))) << "inside the board";
    EXPECT_FALSE(isRed(pixelAt(*board, 173, 10))) << "below the board: clipped";
}
