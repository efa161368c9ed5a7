#include "app/PuzzleGuard.h"

#include "app/AppController.h"

QVGenModelBoard* getMainBoard() { return nullptr; }

QVGenPuzzle* getGuardedPuzzle() { return nullptr; }

QVGenModelBoard* getGuardedBoard() { return nullptr; }
