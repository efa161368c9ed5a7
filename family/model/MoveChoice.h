#pragma once

#include "family/solver/SolveStep.h"

#include <cstddef>
#include <vector>

// The choice of the hinted move among the steps of a search, made in one
// place for every way a hint request finds its steps.
//
// The rules: every step in order becomes a move with an occurrence counted
// per category and distance and an id of category * 1000000 + distance *
// 100 + occurrence (moveFullId); a move whose occurrence is 2 or more is
// refused when the same move (rank, paints and crosses, in order) is stored
// under an earlier occurrence of its distance and category (isMoveExists);
// an accepted move is stored under its id (replacing what was there) and
// advances the counter; the move stored under the smallest accepted id is
// the choice.
namespace move_choice {

struct Choice {
    bool found = false;
    // Index into the steps.
    std::size_t step = 0;
    int fullId = 0;
};

// The choice of the rules. `distances` has one entry per step (from the
// selected cell to the step's anchor). Where the first step at the smallest
// distance is provably the rules' choice (nearestIsTheRulesChoice) it is
// taken without walking the rules.
Choice choose(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances);

// The rules walked step by step, as written above, on the plain records.
Choice chooseByTheRules(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances);

// The steps of a search all have the same category, the lowest found, so
// every id is category * 1000000 + distance * 100 + occurrence. The first
// step at the smallest distance d gets occurrence 1 and is accepted. Every
// other accepted move has a distance of d or more and, at d, an occurrence
// of 2 or more, so 100 * distance + occurrence is larger than 100 * d + 1:
// its id is larger, and no other move is ever stored under the first one's.
// So the rules choose the first step at the smallest distance, whatever
// their repeat tests decide for the others, as long as no id leaves the
// 32-bit range: idsInRange.
bool idsInRange(int category, long long farthestDistance, long long stepCount);

bool nearestIsTheRulesChoice(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances);

// Whether, for any `stepCount` steps of `category` on a board this size, the
// first step at the smallest distance from (row, column) is the rules'
// choice: no cell of the board is farther than a corner. The paths that find
// only the nearest step (the clue steps kept by the board, the windowed
// first pass) hold to it.
bool nearestInRange(int category, long long stepCount, int row, int column, int width, int height);

} // namespace move_choice
