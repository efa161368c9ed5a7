/*
 * Turns PNG bytes into a grid of painted and empty cells with two colours. pictureFromPng averages
 * the grey of the source pixels over each grid cell and paints the cells darker than a threshold,
 * which is given or found by otsuThreshold. The same threshold then divides the source pixels
 * themselves, and dominantColor picks a colour from each side. Unreadable or empty input returns
 * early with `error` set.
 */
#include "family/generator/ImagePicture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"

#include <map>

namespace puzzle_generator {

namespace {

// Grey level of a pixel seen over white, times 255 (Rec. 601 weights,
// integer so that every machine agrees).
int greyOver(const std::uint8_t* pixel)
{
    int alpha = pixel[3];
    // The weights add up to 1000, so grey stays within 0 to 255. A fully transparent pixel comes
    // out as 255 whatever its colour, and a black one with alpha 128 as 255 * 127 / 255 = 127.
    int grey = (299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000;
    return (grey * alpha + 255 * (255 - alpha)) / 255;
}

// The most frequent colour (by its 4 bits per channel) of the pixels on one
// side of the threshold, as the mean of that bucket's exact colours.
bool dominantColor(const engine::Image& image, int threshold, bool dark, std::uint32_t& color)
{
    const std::vector<std::uint8_t>& data = image.getData();
    std::map<int, std::int64_t> counts;
    std::size_t pixels = data.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &data[4 * i];
        if ((greyOver(p) < threshold) != dark)
            continue;
        // The key packs the top 4 bits of each channel: the colour 0x2B3A55 falls in bucket 0x235.
        ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
    // With no pixel on this side `color` is left as it was, so the caller's value stands.
    if (counts.empty())
        return false;
    int best = counts.begin()->first;
    // The map runs in key order and only a larger count wins, so a tie goes to the lowest bucket.
    for (const auto& [bucket, count] : counts)
        if (count > counts[best])
            best = bucket;
    std::int64_t sum[3] = {0, 0, 0};
    std::int64_t n = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &data[4 * i];
        if ((greyOver(p) < threshold) != dark || ((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)) != best)
            continue;
        for (int k = 0; k < 3; ++k)
            sum[k] += p[k];
        ++n;
    }
    // The best bucket came from at least one pixel on this side, so n is not 0.
    color = static_cast<std::uint32_t>(sum[0] / n) << 16 | static_cast<std::uint32_t>(sum[1] / n) << 8 |
            static_cast<std::uint32_t>(sum[2] / n);
    return true;
}

} // namespace

// Finds the level that best separates dark from light by Otsu's method; `histogram` needs 256
// entries. A result t puts the levels below t on the dark side, matching the `<` used by the
// callers. With half the cells at 10 and half at 200, every t from 11 to 200 splits equally well
// and 11 is returned. If all cells share one level, no split has two sides and the result is 0,
// which paints nothing.
int otsuThreshold(const std::vector<std::int64_t>& histogram)
{
    std::int64_t total = 0;
    double sumAll = 0;
    for (int level = 0; level < 256; ++level) {
        total += histogram[static_cast<std::size_t>(level)];
        sumAll += static_cast<double>(level) * static_cast<double>(histogram[static_cast<std::size_t>(level)]);
    }
    double best = -1;
    int threshold = 0;
    std::int64_t below = 0;
    double sumBelow = 0;
    for (int t = 1; t < 256; ++t) {
        below += histogram[static_cast<std::size_t>(t - 1)];
        sumBelow += static_cast<double>(t - 1) * static_cast<double>(histogram[static_cast<std::size_t>(t - 1)]);
        std::int64_t above = total - below;
        if (below == 0 || above == 0)
            continue;
        double meanBelow = sumBelow / static_cast<double>(below);
        double meanAbove = (sumAll - sumBelow) / static_cast<double>(above);
        // The usual division by total squared is left out: it is the same for every t and does not
        // move the maximum.
        double between = static_cast<double>(below) * static_cast<double>(above) * (meanBelow - meanAbove) *
                         (meanBelow - meanAbove);
        // Strictly greater: the lowest of equally good levels, the same on
        // every machine.
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    return threshold;
}

ImagePicture pictureFromPng(std::string_view pngBytes, int width, int height, int threshold)
{
    ImagePicture picture;
    engine::AutoreleasePool pool;
    engine::Image* image = engine::Image::create();
    if (!image->initWithPngData(pngBytes)) {
        picture.error = "not a readable PNG picture, or larger than " + std::to_string(engine::Image::maxPixels) +
                        " pixels";
        return picture;
    }
    int sourceWidth = image->getWidth();
    int sourceHeight = image->getHeight();
    if (sourceWidth == 0 || sourceHeight == 0) {
        picture.error = "the picture has no pixels";
        return picture;
    }
    const std::vector<std::uint8_t>& data = image->getData();

    // Area averaging in integers: scaled by the grid's size, source column x
    // spans [x * width, (x + 1) * width) and grid column g spans
    // [g * sourceWidth, (g + 1) * sourceWidth); a pixel's weight in a cell is
    // the product of the two overlaps.
    auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
        std::int64_t low = a0 > b0 ? a0 : b0;
        std::int64_t high = a1 < b1 ? a1 : b1;
        return high > low ? high - low : 0;
    };
    std::vector<int> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int gy = 0; gy < height; ++gy) {
        int y0 = static_cast<int>(static_cast<std::int64_t>(gy) * sourceHeight / height);
        int y1 = static_cast<int>((static_cast<std::int64_t>(gy + 1) * sourceHeight + height - 1) / height);
        for (int gx = 0; gx < width; ++gx) {
            // The range is rounded outwards to take in every source column that touches the cell.
            // With 10 source columns on 4 grid columns, column 1 reads x from 2 up to 5: pixels 2,
            // 3 and 4 overlap [10, 20) by 2, 4 and 4, together 10, the source width.
            int x0 = static_cast<int>(static_cast<std::int64_t>(gx) * sourceWidth / width);
            int x1 = static_cast<int>((static_cast<std::int64_t>(gx + 1) * sourceWidth + width - 1) / width);
            std::int64_t weighted = 0;
            std::int64_t weights = 0;
            for (int y = y0; y < y1 && y < sourceHeight; ++y) {
                std::int64_t wy = overlap(std::int64_t{y} * height, std::int64_t{y + 1} * height,
                                          std::int64_t{gy} * sourceHeight, std::int64_t{gy + 1} * sourceHeight);
                for (int x = x0; x < x1 && x < sourceWidth; ++x) {
                    std::int64_t wx = overlap(std::int64_t{x} * width, std::int64_t{x + 1} * width,
                                              std::int64_t{gx} * sourceWidth, std::int64_t{gx + 1} * sourceWidth);
                    const std::uint8_t* p = &data[4 * (static_cast<std::size_t>(y) * sourceWidth + x)];
                    weighted += wx * wy * greyOver(p);
                    weights += wx * wy;
                }
            }
            // Adding half of the weights rounds to the nearest level instead of down.
            grey[static_cast<std::size_t>(gy * width + gx)] =
                weights ? static_cast<int>((weighted + weights / 2) / weights) : 255;
        }
    }
    // A negative threshold asks for an automatic one. It is taken from the averaged cells, not the
    // source pixels, because the cells are what it has to split.
    if (threshold < 0) {
        std::vector<std::int64_t> histogram(256, 0);
        for (int level : grey)
            ++histogram[static_cast<std::size_t>(level)];
        threshold = otsuThreshold(histogram);
    }
    picture.threshold = threshold;
    picture.cells.resize(grey.size());
    for (std::size_t k = 0; k < grey.size(); ++k)
        picture.cells[k] = grey[k] < threshold ? 1 : 0;
    // Light pixels give the background colour 0, dark ones the picture colour 1.
    dominantColor(*image, threshold, false, picture.colors[0]);
    dominantColor(*image, threshold, true, picture.colors[1]);
    picture.width = width;
    picture.height = height;
    picture.ok = true;
    return picture;
}

} // namespace puzzle_generator
