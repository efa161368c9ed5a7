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
// step at the smallest distance gets occurrence 1 and is accepted: its id is
// below every other, and no other move is ever stored under it (that would
// take a smaller distance, or occurrence 1 again at the same distance). So
// the rules choose the first step at the smallest distance, whatever their
// repeat tests decide for the others. That holds while the ids stay in
// range: categories up to kLargestNearestCategory, distances up to
// kLargestNearestDistance, and at most kLargestNearestStepCount steps.
constexpr int kLargestNearestCategory = 2000;
constexpr int kLargestNearestDistance = 9998;
constexpr std::size_t kLargestNearestStepCount = 10000000;

bool nearestIsTheRulesChoice(const std::vector<SolveStepRecord>& steps, const std::vector<int>& distances);

// Whether, for any `stepCount` steps of one category from 1 to
// kLargestNearestCategory on a board this size, the first step at the
// smallest distance from (row, column) is the rules' choice: few enough
// steps, and no cell of the board farther than kLargestNearestDistance (the
// farthest is a corner). The paths that find only the nearest step (the
// clue steps kept by the board, the windowed first pass) hold to it.
bool nearestInRange(long long stepCount, int row, int column, int width, int height);

} // namespace move_choice
