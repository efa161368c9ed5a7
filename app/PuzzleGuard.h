#pragma once

class QVGenModelBoard;
class QVGenPuzzle;

// The main puzzle's board, or null when there is no main puzzle or it has
// no board. Not retained for the caller.
QVGenModelBoard* getMainBoard();

// The main puzzle when it is the one the host asked for (its identifier
// equals requestedPuzzleId byte for byte) and it has a board; else null.
// The check that the host's guarded native methods make first.
QVGenPuzzle* getGuardedPuzzle();
// The guarded puzzle's board, or null.
QVGenModelBoard* getGuardedBoard();
