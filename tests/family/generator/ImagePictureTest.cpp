/*
 * Checks how a PNG becomes a grid of painted and empty cells, and how that grid becomes a puzzle.
 * pngOf draws test pictures pixel by pixel and returns real PNG bytes, which pictureFromPng scales
 * down to the wanted number of cells, giving cells, two colors, or an error text. The pictures are
 * a disc and a letter whose right answer can be worked out by hand. Other tests cover the
 * threshold, damaged or oversized input, and a full run of the generator on the disc.
 */
#include "family/generator/ImagePicture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "family/generator/PuzzleGenerator.h"
#include "family/generator/SolutionCounter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace puzzle_generator;

// A PNG of `width` by `height` pixels coloured by `color(x, y)` (0xRRGGBB).
std::string pngOf(int width, int height, const std::function<std::uint32_t(int, int)>& color)
{
    engine::AutoreleasePool pool;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = color(x, y);
            // Rows are stored one after another with four bytes a pixel. At width 64, pixel x = 1,
            // y = 2 starts at byte 4 * (2 * 64 + 1) = 516.
            std::uint8_t* p = &pixels[4 * (static_cast<std::size_t>(y) * width + x)];
            p[0] = static_cast<std::uint8_t>(rgb >> 16);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb);
            p[3] = 255;
        }
    engine::Image* image = engine::Image::create();
    // EXPECT is used because the fatal ASSERT macros cannot appear in a function that returns a
    // value. The pixel vector is moved from here and must not be used afterwards.
    EXPECT_TRUE(image->initWithRawData(std::move(pixels), width, height, false));
    testing_support::TempDataDir dir;
    std::string path = dir.path() + "picture.png";
    EXPECT_TRUE(image->saveToPngFile(path));
    // The bytes are read into the return value before dir goes out of scope, so the file is read
    // while its directory object still exists.
    return testing_support::readWholeFile(path);
}

constexpr std::uint32_t navy = 0x1A2B6C;
constexpr std::uint32_t paper = 0xFAF7F0;

// A navy disc of radius 24 in the middle of 64 by 64 pixels of paper.
std::string discPng()
{
    return pngOf(64, 64, [](int x, int y) {
        // Twice the distance from the pixel's center to the middle of the picture, which lies
        // between pixels 31 and 32. Doubling keeps it in whole numbers, so the radius 24 is
        // compared as 48. In row 31, x = 8 gives 47 * 47 + 1 = 2210, within 2304, and is navy; x =
        // 7 gives 49 * 49 + 1 = 2402 and is paper.
        int dx = 2 * x + 1 - 64;
        int dy = 2 * y + 1 - 64;
        return dx * dx + dy * dy <= 48 * 48 ? navy : paper;
    });
}

TEST(ImagePictureTest, ADiscBecomesADiscOfCells)
{
    ImagePicture picture = pictureFromPng(discPng(), 16, 16, -1);
    ASSERT_TRUE(picture.ok) << picture.error;
    // Cells of 4 by 4 pixels: those wholly inside the disc are painted, the
    // corners are not.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            double dx = c + 0.5 - 8;
            double dy = r + 0.5 - 8;
            double distance = std::sqrt(dx * dx + dy * dy);
            int cell = picture.cells[static_cast<std::size_t>(r * 16 + c)];
            // The radius of 24 pixels is 6 cells. A cell's corner lies about 0.71 from its center,
            // so below 5 the cell is wholly inside the disc and above 7 wholly outside. Cells in
            // between may be cut by the rim and are left unchecked.
            if (distance < 5) {
                EXPECT_EQ(cell, 1) << r << "," << c;
            } else if (distance > 7) {
                EXPECT_EQ(cell, 0) << r << "," << c;
            }
        }
    // Color 0 belongs to empty cells and color 1 to painted ones. Both must be the exact drawn
    // colors, not blends picked up at the rim.
    EXPECT_EQ(picture.colors[0], paper);
    EXPECT_EQ(picture.colors[1], navy);
}

// The letter L, red on yellow, 40 by 50 pixels, at exactly 5 by 5 pixels a
// cell: the picture is the letter, cell for cell.
TEST(ImagePictureTest, ALetterScalesCellForCell)
{
    const char* letter[] = {
        "........",
        ".##.....",
        ".##.....",
        ".##.....",
        ".##.....",
        ".##.....",
        ".##.....",
        ".######.",
        ".######.",
        "........",
    };
    // Integer division maps pixels to letter cells: pixel x = 7, y = 12 falls in column 1, row 2,
    // which is a '#'.
    std::string png = pngOf(40, 50, [&](int x, int y) { return letter[y / 5][x / 5] == '#' ? 0xC01010u : 0xF0E040u; });
    ImagePicture picture = pictureFromPng(png, 8, 10, -1);
    ASSERT_TRUE(picture.ok) << picture.error;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(picture.cells[static_cast<std::size_t>(r * 8 + c)], letter[r][c] == '#' ? 1 : 0) << r << "," << c;
    EXPECT_EQ(picture.colors[0], 0xF0E040u);
    EXPECT_EQ(picture.colors[1], 0xC01010u);
}

TEST(ImagePictureTest, TheThresholdCanBeGiven)
{
    std::string png = discPng();
    // The two ends of the range: threshold 0 paints no cell and 256 paints all 64, even the light
    // paper.
    ImagePicture none = pictureFromPng(png, 8, 8, 0);
    ImagePicture all = pictureFromPng(png, 8, 8, 256);
    ASSERT_TRUE(none.ok && all.ok);
    EXPECT_EQ(std::count(none.cells.begin(), none.cells.end(), 1), 0);
    EXPECT_EQ(std::count(all.cells.begin(), all.cells.end(), 1), 64);
}

TEST(ImagePictureTest, OtsuSplitsTwoLevels)
{
    std::vector<std::int64_t> histogram(256, 0);
    histogram[40] = 100;
    histogram[200] = 300;
    int threshold = otsuThreshold(histogram);
    // The threshold may equal the upper level but must lie above the lower one, so 40 falls below
    // it and 200 does not.
    EXPECT_GT(threshold, 40);
    EXPECT_LE(threshold, 200);
    std::vector<std::int64_t> flat(256, 0);
    flat[90] = 7;
    // A single level offers nothing to split, and the answer is 0, the threshold that painted
    // nothing in the test above.
    EXPECT_EQ(otsuThreshold(flat), 0);
}

TEST(ImagePictureTest, BadPicturesAreRefusedWithAReason)
{
    std::string png = discPng();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a this is not a PNG"},
        {"cut short", png.substr(0, png.size() / 2)},
        {"only the signature", png.substr(0, 8)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ImagePicture picture = pictureFromPng(row.bytes, 10, 10, -1);
        EXPECT_FALSE(picture.ok);
        EXPECT_FALSE(picture.error.empty());
    }
}

// A PNG header that claims 5000 by 5000 pixels, more than the engine's
// image cap: refused before anything is allocated for the pixels.
TEST(ImagePictureTest, APictureLargerThanTheEngineTakesIsRefused)
{
    std::string header("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    // PNG stores numbers with the highest byte first, so each side of 5000, or 0x1388, is appended
    // as 00 00 13 88.
    for (std::uint32_t side : {5000u, 5000u})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((side >> shift) & 0xff);
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end the string early.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    // A PNG checksum covers the chunk's type and data but not its length field, so it is taken
    // before the length is put in front. It has to be right, or a reader could reject the header
    // for its checksum instead of its size.
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size())));
    // The length field counts the data alone: 8 bytes for the sides plus 5 more make 13, or 0x0d,
    // without the 4 letters of the type.
    std::string png = header + std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xff);
    ImagePicture picture = pictureFromPng(png, 10, 10, -1);
    EXPECT_FALSE(picture.ok);
    // The word "pixels" ties the refusal to the size; a complaint about a damaged file would not
    // do.
    EXPECT_NE(picture.error.find("pixels"), std::string::npos);
}

TEST(ImagePictureTest, APuzzleFromADiscHasOneSolution)
{
    std::string png = discPng();
    ImagePicture picture = pictureFromPng(png, 16, 16, -1);
    ASSERT_TRUE(picture.ok);
    GeneratorOptions options;
    options.width = 16;
    options.height = 16;
    options.seed = 3;
    // The options hold a pointer to the picture, so it must outlive the call to generatePuzzle.
    options.image = &picture;
    options.imageBytes = png;
    GeneratorResult result = generatePuzzle(options);
    ASSERT_TRUE(result.ok) << result.error;
    // The generator must take the picture as it is: altering even one cell to make the puzzle
    // solvable would fail here.
    EXPECT_EQ(result.puzzle.solution, picture.cells);
    EXPECT_EQ(result.puzzle.colors[1], navy);
    EXPECT_EQ(countSolutions(16, 16, result.puzzle.clues).solutions, 1);
    EXPECT_LT(result.puzzle.clueCount(), 256 / 2);
}

} // namespace
