#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QVDapploModelBoard;

// Puzzles and board states for the benchmarks, made in place from a seed.
namespace bench_puzzles {

struct Puzzle {
    int width = 0;
    int height = 0;
    std::vector<int> clues;    // -1 without a clue
    std::vector<int> solution; // 1 painted
};

// A picture of regions (noise smoothed by majority rounds, as `dapplo make`
// makes them) with `clueRatio` of its clues kept, in a seeded order.
Puzzle regionsPuzzle(int width, int height, std::uint64_t seed, double clueRatio);
// Raw noise: every cell painted independently, half of them.
Puzzle noisePuzzle(int width, int height, std::uint64_t seed, double clueRatio);
// A board (autoreleased) of the puzzle with these current values (empty:
// every cell undecided).
QVDapploModelBoard* makeBoard(const Puzzle& puzzle, const std::vector<int>& current);

} // namespace bench_puzzles
