#include "family/generator/PuzzlePicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint64_t fingerprint(const std::vector<int>& cells)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int cell : cells)
        hash = (hash ^ static_cast<std::uint64_t>(cell + 1)) * 1099511628211ull;
    return hash;
}

// The benchmarks and bench/solver_fingerprint build their boards from these
// two pictures: a change to either would change every figure they compare.
TEST(PuzzlePictureTest, RegionsAndNoiseStayTheSame)
{
    puzzle_picture::SeededRandom regionsRandom(11);
    EXPECT_EQ(fingerprint(puzzle_picture::regions(30, 20, regionsRandom)), 335463033233607086ull);
    puzzle_picture::SeededRandom noiseRandom(11);
    EXPECT_EQ(fingerprint(puzzle_picture::noise(30, 20, noiseRandom)), 14941598343750026748ull);
}

} // namespace
