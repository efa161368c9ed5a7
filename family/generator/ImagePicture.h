#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A picture for a puzzle from a PNG file: scaled to the grid by area
// averaging (every source pixel counts by the part of it a cell covers),
// then thresholded: cells darker than the threshold are painted. The
// palette is the picture's two dominant colours, the most frequent colour
// among the light pixels (colour 0) and among the dark ones (colour 1).
namespace puzzle_generator {

struct ImagePicture {
    bool ok = false;
    // Why the picture cannot be used, for one line on standard error.
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<int> cells; // 1 painted
    std::uint32_t colors[2] = {0xFFFFFF, 0x000000};
    // The threshold used, 0 to 256 (Otsu's when none was given).
    int threshold = 0;
};

// `threshold` -1: Otsu's method on the cells' grey levels.
ImagePicture pictureFromPng(std::string_view pngBytes, int width, int height, int threshold);

// Otsu's threshold of a histogram of 256 grey levels: the level t that best
// separates the levels below t from those at or above it. 0 for a histogram
// of one level only.
int otsuThreshold(const std::vector<std::int64_t>& histogram);

} // namespace puzzle_generator
