/*
 * Turns a generated puzzle into a playable board by building its XML document and reading it back,
 * so the record's own checks apply, then lets the assistant play it.
 */
#include "family/generator/AssistantSolve.h"

#include "engine/base/AutoreleasePool.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/generator/PuzzleDocument.h"
#include "family/model/QVDapploModelBoard.h"

namespace puzzle_generator {

QVDapploModelBoard* makeEmptyBoard(const GeneratedPuzzle& puzzle)
{
    pugi::xml_document document;
    buildPuzzleDocument(puzzle, document);
    QVDapploFormatData* data = QVDapploFormatData::create();
    if (!data->fromXML(document.document_element().child("data"), nullptr))
        return nullptr;
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    // The new save has read no grid, so the board starts without progress.
    if (!board->init(data, QVDapploFormatSave::create()))
        return nullptr;
    return board;
}

AssistantSolve solveFromEmpty(const GeneratedPuzzle& puzzle)
{
    // Releases the board and its records on return; the result is returned by value and outlives
    // them.
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = makeEmptyBoard(puzzle);
    if (!board)
        return {};
    return solveWithAssistant(*board);
}

} // namespace puzzle_generator
