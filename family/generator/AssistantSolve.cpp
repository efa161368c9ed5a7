#include "family/generator/AssistantSolve.h"

#include "engine/base/AutoreleasePool.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/generator/PuzzleDocument.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"

#include <algorithm>

namespace puzzle_generator {

QVDapploModelBoard* makeEmptyBoard(const GeneratedPuzzle& puzzle)
{
    pugi::xml_document document;
    buildPuzzleDocument(puzzle, document);
    QVDapploFormatData* data = QVDapploFormatData::create();
    if (!data->fromXML(document.document_element().child("data"), nullptr))
        return nullptr;
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    if (!board->init(data, QVDapploFormatSave::create()))
        return nullptr;
    return board;
}

AssistantSolve solveWithAssistant(QVDapploModelBoard& board, const std::function<void(const NextMoveData&)>& onMove)
{
    AssistantSolve result;
    // Every move decides at least one undecided cell, so the loop ends after
    // at most one move per cell; the bound guards against a board that
    // refuses a change.
    int limit = board.getCellsCount() + 1;
    while (result.moves < limit) {
        engine::AutoreleasePool pool;
        if (board.getNextMoveHintCategory() < 0)
            break;
        engine::RefPtr<NextMoveData> move = board.getCurrentMoveHintData();
        if (onMove)
            onMove(*move);
        ++result.moves;
        ++result.categories[move->category];
        result.hardestCategory = std::max(result.hardestCategory, move->category);
        commitNextMove(board, *move);
    }
    board.setCurrentMoveHintData(nullptr);
    result.solved = board.getIsSolved();
    for (int k = 0; k < board.getCellsCount(); ++k)
        if (board.getCellCurrent(k) != 0 && board.getCellCurrent(k) != 1)
            ++result.undecided;
    return result;
}

AssistantSolve solveFromEmpty(const GeneratedPuzzle& puzzle)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = makeEmptyBoard(puzzle);
    if (!board)
        return {};
    return solveWithAssistant(*board);
}

} // namespace puzzle_generator
