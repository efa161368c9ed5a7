#pragma once

#include "generic/model/QVGenModelAssistantSolve.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/Json.h"

#include <functional>
#include <string>

class QVGenModelBoard;

// What the hint and solve commands share: the board of a puzzle file, the
// assistant's move as one JSON line, and the solve loop. The family's
// assistant is reached through the generic board alone.
namespace assistant_loop {

// The board of the main puzzle document for `file` (openPuzzleDocument of
// DesktopHost.h, as `dapplo info` opens it). Null when the file is not a
// readable puzzle: then "dapplo <command>: <file> is not a readable Dapplo
// puzzle" is on standard error and the document is released already.
// Otherwise release it with QVGenPuzzle::releaseMainPuzzle when done.
QVGenModelBoard* openBoard(const char* command, const std::string& file, const HostOptions& options);

// The move the board keeps, its fields in the family's order (for Dapplo
// {"category": c, "rank": r, "clueIndex": i, "distance": d, "fullId": f,
//  "anchor": a, "paints": [...], "crosses": [...], "cells": [...]}), or
// {"category": -1} for a null board or one that keeps no move.
json::Value moveJson(const QVGenModelBoard* board);

using SolveResult = QVGenAssistantSolve;

// From the board as it is: ask for the next move, stop when there is none,
// commit it, again (solveWithAssistant). `onMove` (may be empty) sees each
// move's line before it is committed.
SolveResult solve(QVGenModelBoard& board, const std::function<void(const json::Value&)>& onMove);

} // namespace assistant_loop
