#pragma once

#include "family/generator/GeneratedPuzzle.h"

#include <pugixml.hpp>

#include <string>

// The puzzle file of a made puzzle, as the game reads it: a header (identity,
// difficulty, name) and the family's data (palette, clues, solution,
// dimensions).
namespace puzzle_generator {

// Fills `document` with the whole puzzle file.
void buildPuzzleDocument(const GeneratedPuzzle& puzzle, pugi::xml_document& document);

// The file's text: UTF-8, tab indentation, one row of cells per line.
std::string puzzleDocumentText(const GeneratedPuzzle& puzzle);

// Writes the file through the engine's atomic write: a crash or a full disk
// never leaves half a file. False when it cannot be written.
bool writePuzzleFile(const GeneratedPuzzle& puzzle, const std::string& path);

} // namespace puzzle_generator
