#include "tools/dapplo/AssistantLoop.h"

#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenPuzzle.h"

#include <cstdio>

namespace assistant_loop {

QVDapploModelBoard* openDapploBoard(const char* command, const std::string& file, const HostOptions& options)
{
    QVGenPuzzle* puzzle = openPuzzleDocument(file, options);
    auto* board = dynamic_cast<QVDapploModelBoard*>(puzzle->getBoard());
    if (!puzzle->getIsPuzzleRead() || !board) {
        std::fprintf(stderr, "dapplo %s: %s is not a readable Dapplo puzzle\n", command, file.c_str());
        QVGenPuzzle::releaseMainPuzzle();
        return nullptr;
    }
    return board;
}

namespace {

json::Value cellsJson(const engine::Array* cells)
{
    json::Value array = json::Value::array();
    for (const auto& object : *cells)
        if (auto* cell = dynamic_cast<engine::Integer*>(object.get()))
            array.push_back(cell->getValue());
    return array;
}

} // namespace

json::Value moveJson(const NextMoveData* move)
{
    if (!move)
        return json::Value{{"category", -1}};
    json::Value line;
    line["category"] = move->category;
    line["rank"] = move->rank;
    line["clueIndex"] = move->clueIndex;
    line["distance"] = move->distance;
    line["fullId"] = move->fullId;
    line["anchor"] = move->anchorCell();
    line["paints"] = cellsJson(move->getPaintsIndexes());
    line["crosses"] = cellsJson(move->getCrossesIndexes());
    line["cells"] = cellsJson(move->getCellsIndexesInvolved());
    return line;
}

void commitMove(QVDapploModelBoard& board, NextMoveData& move) { commitNextMove(board, move); }

SolveResult solve(QVDapploModelBoard& board, const std::function<void(const NextMoveData&)>& onMove)
{
    return puzzle_generator::solveWithAssistant(board, onMove);
}

} // namespace assistant_loop
