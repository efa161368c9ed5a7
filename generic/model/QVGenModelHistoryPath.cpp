#include "generic/model/QVGenModelHistory.h"

// Kept apart from the queue itself: it is the one place where the history
// reaches the puzzle document.
std::string QVGenModelHistory::mainPuzzleQueuePath()
{
    // TODO: the main puzzle's data directory once the document exists.
    return {};
}
