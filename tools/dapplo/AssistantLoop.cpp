/*
 * Opens a puzzle's board, runs the assistant's solve loop on it and turns each move into a JSON
 * line, all through the generic board.
 */
#include "tools/dapplo/AssistantLoop.h"

#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"

#include <cstdio>
#include <variant>

namespace assistant_loop {

QVGenModelBoard* openBoard(const char* command, const std::string& file, const HostOptions& options)
{
    QVGenPuzzle* puzzle = openPuzzleDocument(file, options);
    QVGenModelBoard* board = puzzle->getBoard();
    // A board alone is not enough: a puzzle not marked as read is refused even when it has one.
    if (!puzzle->getIsPuzzleRead() || !board) {
        std::fprintf(stderr, "dapplo %s: %s is not a readable Dapplo puzzle\n", command, file.c_str());
        QVGenPuzzle::releaseMainPuzzle();
        return nullptr;
    }
    return board;
}

json::Value moveJson(const QVGenModelBoard* board)
{
    QVGenModelBoard::MoveHintFields fields;
    if (board)
        fields = board->getCurrentMoveHintFields();
    if (fields.empty())
        return json::Value{{"category", -1}};
    json::Value line;
    for (const QVGenModelBoard::MoveHintField& field : fields)
        std::visit([&](const auto& value) { line[field.name] = value; }, field.value);
    return line;
}

SolveResult solve(QVGenModelBoard& board, const std::function<void(const json::Value&)>& onMove)
{
    // The callback is tested for each move because calling an empty std::function throws; without
    // one, no JSON is built either.
    return solveWithAssistant(board, [&](const QVGenModelBoard& playing) {
        if (onMove)
            onMove(moveJson(&playing));
    });
}

} // namespace assistant_loop
