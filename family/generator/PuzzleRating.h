#pragma once

#include "family/generator/AssistantSolve.h"
#include "family/generator/GeneratedPuzzle.h"

#include <string>

// What `dapplo rate` tells about one puzzle file: whether the assistant
// solves it from an empty board and with which moves, the level that gives,
// and whether the solution is unique, checked by the exact solution counter
// rather than by the assistant.
namespace puzzle_generator {

struct PuzzleFileRead {
    bool ok = false;
    // "cannot read FILE", "not XML: ...", or the format record's error text.
    std::string error;
    GeneratedPuzzle puzzle;
};

// Reads a puzzle file through the family's format records (so it accepts
// exactly what the game accepts).
PuzzleFileRead readPuzzleFile(const std::string& path);

struct PuzzleRatingResult {
    AssistantSolve solve;
    int level = 0;
    // Of the exact counter: 0, 1, 2 (two or more), -1 when it gave up.
    int solutions = 0;
    // The unique solution is the file's solution grid.
    bool solutionMatches = false;
    double seconds = 0;
};

PuzzleRatingResult ratePuzzle(const GeneratedPuzzle& puzzle);

} // namespace puzzle_generator
