/*
 * Turns a puzzle's clues into clauses, asks CaDiCaL for a solution, then asks again with that
 * solution forbidden to learn whether it is the only one. Each clue becomes two at-most
 * constraints, one on the painted cells and one on the empty cells of its block. All constraints
 * share one solver and one running variable number, so counters never collide.
 */
#include "bench/SatComparison.h"

#include <cadical.hpp>

#include <chrono>
#include <vector>

namespace sat_comparison {

namespace {

// At most `bound` of `literals` true (Sinz's sequential counter): the
// counter s[i][j] holds "at least j + 1 of the first i + 1 are true".
void atMost(CaDiCaL::Solver& solver, int& nextVariable, const std::vector<int>& literals, int bound)
{
    int n = static_cast<int>(literals.size());
    if (bound >= n)
        return;
    if (bound <= 0) {
        for (int x : literals) {
            solver.add(-x);
            solver.add(0);
        }
        return;
    }
    auto clause = [&solver](std::initializer_list<int> lits) {
        for (int lit : lits)
            solver.add(lit);
        solver.add(0);
    };
    std::vector<int> previous(static_cast<std::size_t>(bound));
    for (int j = 0; j < bound; ++j)
        previous[static_cast<std::size_t>(j)] = nextVariable++;
    // The clauses only push counters up: a true literal forces its counter, but a counter may be
    // true without need.
    clause({-literals[0], previous[0]});
    for (int j = 1; j < bound; ++j)
        clause({-previous[static_cast<std::size_t>(j)]});
    for (int i = 1; i < n - 1; ++i) {
        std::vector<int> current(static_cast<std::size_t>(bound));
        for (int j = 0; j < bound; ++j)
            current[static_cast<std::size_t>(j)] = nextVariable++;
        int x = literals[static_cast<std::size_t>(i)];
        clause({-x, current[0]});
        clause({-previous[0], current[0]});
        for (int j = 1; j < bound; ++j) {
            clause({-x, -previous[static_cast<std::size_t>(j) - 1], current[static_cast<std::size_t>(j)]});
            clause({-previous[static_cast<std::size_t>(j)], current[static_cast<std::size_t>(j)]});
        }
        // With `bound` literals already true before this one, it must be false; this is what
        // enforces the limit.
        clause({-x, -previous[static_cast<std::size_t>(bound) - 1]});
        previous.swap(current);
    }
    // The last literal needs no counters of its own, since nothing after it reads them.
    clause({-literals[static_cast<std::size_t>(n) - 1], -previous[static_cast<std::size_t>(bound) - 1]});
}

} // namespace

Result solveWithCadical(const bench_puzzles::Puzzle& puzzle)
{
    auto start = std::chrono::steady_clock::now();
    Result result;
    CaDiCaL::Solver solver;
    int width = puzzle.width;
    int height = puzzle.height;
    int cells = width * height;
    int nextVariable = cells + 1; // cell k is variable k + 1
    std::vector<int> block;
    std::vector<int> negated;
    for (int k = 0; k < cells; ++k) {
        int clue = puzzle.clues[static_cast<std::size_t>(k)];
        if (clue < 0)
            continue;
        block.clear();
        negated.clear();
        int row = k / width;
        int column = k % width;
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = column - 1; c <= column + 1; ++c)
                if (r >= 0 && r < height && c >= 0 && c < width) {
                    block.push_back(r * width + c + 1);
                    negated.push_back(-(r * width + c + 1));
                }
        atMost(solver, nextVariable, block, clue);
        // At most size - clue empty cells means at least clue painted ones. A corner clue 3 has 4
        // cells: at most 3 painted and at most 1 empty, so exactly 3.
        atMost(solver, nextVariable, negated, static_cast<int>(block.size()) - clue);
    }
    if (solver.solve() == 10) {
        result.solved = true;
        // The values are only readable until the next clause comes in.
        std::vector<int> blocking;
        // Only cell variables are blocked: counters can differ under the same picture, which would
        // then pass for a second solution.
        for (int k = 1; k <= cells; ++k)
            blocking.push_back(solver.val(k) > 0 ? -k : k);
        for (int lit : blocking)
            solver.add(lit);
        solver.add(0);
        // CaDiCaL returns 10 for satisfiable and 20 for unsatisfiable.
        result.unique = solver.solve() == 20;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace sat_comparison
