#pragma once

#include <cstdint>
#include <vector>

// An exact count of a puzzle's solutions that stops at two: the check of
// uniqueness that shares nothing with the assistant (no equations, no
// categories), only the rule that a clue counts the painted cells of its
// block. Depth-first search over the cells that some clue sees, in index
// order, with one clue's forced cells propagated after every choice and
// failed cells probed (a value that leads to a contradiction by that rule
// alone gives way to the other); a cell that no clue sees can be either,
// so with one such cell any solution is not unique.
namespace puzzle_generator {

struct SolutionCount {
    // 0, 1, or 2 for "two or more". -1 when the search gave up at its node
    // limit (a hostile file must not hold a batch up for ever); every
    // choice and every probe is a node.
    int solutions = 0;
    // The solution, when there is exactly one.
    std::vector<int> solution;
    std::int64_t nodes = 0;
};

SolutionCount countSolutions(int width, int height, const std::vector<int>& clues,
                             std::int64_t nodeLimit = 20000000);

} // namespace puzzle_generator
