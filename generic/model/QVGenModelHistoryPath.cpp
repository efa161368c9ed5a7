#include "generic/model/QVGenModelHistory.h"

#include "generic/utils/QVAppUtils.h"
#include "generic/model/QVGenPuzzle.h"

// Kept apart from the queue itself: it is the one place where the history
// reaches the puzzle document.
std::string QVGenModelHistory::mainPuzzleQueuePath()
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle)
        return {};
    engine::String* id = puzzle->getPuzzleId();
    if (id->empty())
        return {};
    // Null (logged there) for an identifier that cannot name a directory.
    engine::String* directory = QVAppUtils::getDataDir(id->str());
    return directory ? directory->str() + "/queue.xml" : std::string();
}
