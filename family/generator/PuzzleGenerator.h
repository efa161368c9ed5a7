#pragma once

#include "family/generator/AssistantSolve.h"
#include "family/generator/GeneratedPuzzle.h"
#include "family/generator/ImagePicture.h"

#include <cstdint>
#include <functional>
#include <string>

// The puzzle generator: a picture (seeded regions, or a picture given as
// PNG), every cell's clue, clues taken away while the clue logic still
// solves the board, then the assistant's solve from an empty board for the
// difficulty and as the last check. The result is a pure function of the
// options: the same on every machine, whatever its speed (the budget counts
// work, not time).
namespace puzzle_generator {

struct GeneratorProgress {
    int attempt = 1;
    int trials = 0;
    int removed = 0;
    int clues = 0;
    int cells = 0;
};

struct GeneratorOptions {
    int width = 0;
    int height = 0;
    std::uint64_t seed = 0;
    // Keep at least this share of the cells as clues (0: as few as it can).
    double keep = 0;
    // 1 to 7: steer towards that level; 0: no wish.
    int difficulty = 0;
    // Made from this picture instead of seeded regions (not owned).
    const ImagePicture* image = nullptr;
    // The bytes of the picture's file, part of the puzzle's identity.
    std::string imageBytes;
    // Clue-logic work after which removal stops; 0: the default, which grows
    // with the board so that every size gets to the end.
    std::int64_t budget = 0;
    // Seconds since 1970 for the creation date.
    std::int64_t creationTime = 0;
    std::function<void(const GeneratorProgress&)> progress;
};

struct GeneratorResult {
    bool ok = false;
    std::string error;
    GeneratedPuzzle puzzle;
    AssistantSolve solve;
    // The level the puzzle reached (its `difficulty`).
    int level = 0;
    // Removal stopped at its budget rather than at the last clue.
    bool budgetEnded = false;
    int trials = 0;
    // Pictures or removal orders tried to reach the level asked for.
    int attempts = 0;
};

GeneratorResult generatePuzzle(const GeneratorOptions& options);

} // namespace puzzle_generator
