/*
 * Looks the main puzzle up afresh on each call and keeps nothing between calls. The guarded pair
 * also compares identifiers, so while a puzzle other than the requested one is loaded its callers
 * get null.
 */
#include "app/PuzzleGuard.h"

#include "app/AppController.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"

QVGenModelBoard* getMainBoard()
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    return puzzle ? puzzle->getBoard() : nullptr;
}

QVGenPuzzle* getGuardedPuzzle()
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle || !puzzle->getBoard())
        return nullptr;
    return puzzle->getPuzzleId()->str() == requestedPuzzleId ? puzzle : nullptr;
}

QVGenModelBoard* getGuardedBoard()
{
    QVGenPuzzle* puzzle = getGuardedPuzzle();
    return puzzle ? puzzle->getBoard() : nullptr;
}
