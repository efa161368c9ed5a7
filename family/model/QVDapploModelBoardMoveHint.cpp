// The assistant's current move as the generic board offers it: the hosts'
// tools reach the move through these, never through NextMoveData.

#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "family/model/NextMoveCommit.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/NextMoveData.h"

namespace {

// Keeps the array's order and skips any element that is not an Integer, so the result can be
// shorter than the array. `cells` itself must not be null.
std::vector<int> cellsOf(const engine::Array* cells)
{
    std::vector<int> indexes;
    for (const auto& object : *cells)
        if (auto* cell = dynamic_cast<engine::Integer*>(object.get()))
            indexes.push_back(cell->getValue());
    return indexes;
}

} // namespace

void QVDapploModelBoard::setHintUserCell(QVGenModelPosition* position) { setUserSelectedCell(position); }

QVGenModelBoard::MoveHintFields QVDapploModelBoard::getCurrentMoveHintFields() const
{
    const NextMoveData* move = getCurrentMoveHintData();
    // Without a current move the list is empty, rather than holding fields with default values.
    if (!move)
        return {};
    return {
        {"category", move->category},
        {"rank", move->rank},
        {"clueIndex", move->clueIndex},
        {"distance", move->distance},
        {"fullId", move->fullId},
        {"anchor", move->anchorCell()},
        {"paints", cellsOf(move->getPaintsIndexes())},
        {"crosses", cellsOf(move->getCrossesIndexes())},
        {"cells", cellsOf(move->getCellsIndexesInvolved())},
    };
}

// The result tells only whether there was a move to commit, not what commitNextMove did with it.
bool QVDapploModelBoard::commitCurrentMoveHint()
{
    // Holds the move for the whole commit, even if the board's current hint is replaced meanwhile.
    engine::RefPtr<NextMoveData> move(getCurrentMoveHintData());
    if (!move)
        return false;
    commitNextMove(*this, *move);
    return true;
}

void QVDapploModelBoard::dropCurrentMoveHint() { setCurrentMoveHintData(nullptr); }
