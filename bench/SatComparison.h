#pragma once

#include "bench/BenchPuzzles.h"

// A general SAT solver on the same puzzle, for comparison with the
// assistant's whole solve: the clues encoded as cardinality constraints
// (sequential counters), one solve, and a second solve that forbids the
// solution found, which proves it unique when it fails.
namespace sat_comparison {

struct Result {
    bool solved = false;  // a solution exists
    bool unique = false;  // and no other one
    double seconds = 0;   // encode, solve and uniqueness check
};

Result solveWithCadical(const bench_puzzles::Puzzle& puzzle);

} // namespace sat_comparison
