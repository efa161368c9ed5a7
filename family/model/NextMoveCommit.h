#pragma once

class NextMoveData;
class QVDapploModelBoard;

// Carries out a hinted move on the board, as a tap on the shown hint does:
// in one history group (one undo step) every cell of the move's paints is
// set to 1, then every cell of its crosses to 0, both recorded; then the
// board's user-selected cell becomes the move's anchor (none without one).
// The move is kept alive throughout, since the first change may drop the
// board's own reference to it. What the view shows around it (touch
// feedback, the check display) is the view's.
void commitNextMove(QVDapploModelBoard& board, NextMoveData& move);
