#pragma once

#include "family/generator/AssistantSolve.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/Json.h"

#include <functional>
#include <map>
#include <string>

class NextMoveData;
class QVDapploModelBoard;

// What the hint and solve commands share: the Dapplo board of a
// puzzle file, a move as one JSON line, and the solve loop.
namespace assistant_loop {

// The board of the main puzzle document for `file` (openPuzzleDocument of
// DesktopHost.h, as `dapplo info` opens it). Null when the file is not a
// readable Dapplo puzzle: then "dapplo <command>: <file> is not a readable
// Dapplo puzzle" is on standard error and the document is released already.
// Otherwise release it with QVGenPuzzle::releaseMainPuzzle when done.
QVDapploModelBoard* openDapploBoard(const char* command, const std::string& file, const HostOptions& options);

// {"category": c, "rank": r, "clueIndex": i, "distance": d, "fullId": f,
//  "anchor": a, "paints": [...], "crosses": [...], "cells": [...]}, or
// {"category": -1} for null.
json::Value moveJson(const NextMoveData* move);

// Carries the move out as the board view's commit does: in one history
// group every paint set to 1, then every cross set to 0; the user-selected
// cell becomes the move's anchor.
void commitMove(QVDapploModelBoard& board, NextMoveData& move);

using SolveResult = puzzle_generator::AssistantSolve;

// From the board as it is: ask for the next move, stop when there is none,
// commit it, again. `onMove` (may be empty) sees each move before it is
// committed.
SolveResult solve(QVDapploModelBoard& board, const std::function<void(const NextMoveData&)>& onMove);

} // namespace assistant_loop
