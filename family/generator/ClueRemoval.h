#pragma once

#include "family/generator/ClueLogic.h"

#include <cstdint>
#include <functional>
#include <vector>

// Takes clues away from a solved picture, one at a time in the given order,
// keeping each removal after which the clue logic still solves the board.
// One pass is enough: taking clues away never lets the logic decide more,
// so a clue that could not go stays needed for the rest of the pass.
namespace puzzle_generator {

struct RemovalProgress {
    int trials = 0;
    int removed = 0;
    int clues = 0;
};

struct RemovalOptions {
    LogicStrength strength = LogicStrength::CluePairs;
    // Stop once this many clues are left (0: as few as the logic allows).
    int target = 0;
    // Work (ClueLogic::work) after which the pass stops; 0: budgetFor.
    std::int64_t budget = 0;
    ClueLogic::StuckHandler whenStuck;
    // How many removals may be kept that needed whenStuck (-1: any): after
    // that it is no longer asked, so a puzzle can be held to one hard spot.
    int stuckRemovals = -1;
    // Called every progressEvery trials and once at the end.
    std::function<void(const RemovalProgress&)> progress;
    int progressEvery = 256;
};

struct RemovalResult {
    // False when the logic cannot solve the picture even with every clue.
    bool solvable = false;
    std::vector<int> clues;
    // Cells whose clues were taken away, in the order taken.
    std::vector<int> removed;
    int trials = 0;
    // The budget ended the pass before every clue was tried.
    bool budgetEnded = false;
    std::int64_t work = 0;
};

// The default budget, in the logic's work units: a trial visits what it
// undoes and the clues around it, so a whole pass usually costs a small
// multiple of the cell count; the square of it leaves room for boards where
// removals undo and re-propagate far more than usual.
std::int64_t budgetFor(int cells);

RemovalResult removeClues(int width, int height, const std::vector<int>& clues, const std::vector<int>& order,
                          const RemovalOptions& options);

} // namespace puzzle_generator
