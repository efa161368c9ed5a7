#pragma once

#include <cstdint>
#include <vector>

// Seeded pictures and their clues, for the puzzle generator and the
// benchmarks. Everything here is deterministic for a seed on every platform.
namespace puzzle_picture {

// splitmix64: small, and the same sequence on every platform (the standard
// distributions are not).
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// Painted cells (1) of the 3 by 3 block around `index`; `inGrid`, when
// given, receives how many of the block's cells lie on the grid.
int blockCount(const std::vector<int>& cells, int width, int height, int index, int* inGrid = nullptr);

// Every cell's clue: the painted cells of its block.
std::vector<int> cluesOf(const std::vector<int>& cells, int width, int height);

// Noise, then majority rounds over each block: painted regions with ragged
// edges rather than salt and pepper.
std::vector<int> regions(int width, int height, SeededRandom& random);

// Raw noise: every cell painted independently, half of them.
std::vector<int> noise(int width, int height, SeededRandom& random);

} // namespace puzzle_picture
