#pragma once

#include "engine/base/SeededRandom.h"

#include <cstdint>
#include <vector>

// Seeded pictures and their clues, for the puzzle generator and the
// benchmarks. Everything here is deterministic for a seed on every platform.
namespace puzzle_picture {

using engine::SeededRandom;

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
