#pragma once

#include "family/generator/GeneratedPuzzle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bundled sample puzzles made from pictures (samples/pictures/*.png):
// every cell of the picture gets its clue, then clues are taken away one by
// one in a fixed shuffled order as long as the picture stays the only
// solution. The order is the one these samples were first made in, so the
// files come out byte for byte as they are bundled; changing a picture and
// making the samples again gives new files the same way.
namespace puzzle_generator {

struct SamplePuzzle {
    const char* stem; // the file's name without ".xml"
    int width;        // the grid, one cell a pixel of the picture
    int height;
    const char* name;
    int difficulty;
    const char* serialNumber;
    // The seed of the removal order.
    std::uint32_t seed;
};

// The samples made from pictures: "boat-8x8", "heart-5x5", "tree-10x10".
const std::vector<SamplePuzzle>& samplePuzzles();

struct SampleFile {
    bool ok = false;
    // Why the picture cannot be used.
    std::string error;
    GeneratedPuzzle puzzle;
    // The puzzle file's text.
    std::string text;
};

// The sample's puzzle file from its picture's PNG bytes.
SampleFile makeSampleFile(const SamplePuzzle& sample, std::string_view pngBytes);

// The removal order of `count` cells for `seed`: 0 to count - 1 shuffled as
// the random module of Python 3 shuffles a list with random.Random(seed)
// (the Mersenne Twister seeded from the seed's 32-bit words, a draw below
// n from the fewest high bits that hold n), the generator the samples were
// first made with.
std::vector<int> sampleRemovalOrder(std::uint32_t seed, int count);

} // namespace puzzle_generator
