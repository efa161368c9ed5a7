#include "family/generator/AssistantStep.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/generator/PuzzleDocument.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"

#include <pugixml.hpp>

namespace puzzle_generator {

namespace {

// A board of the logic's clues with its decided cells as the player's
// progress. Autoreleased; null when the records refuse it.
QVDapploModelBoard* boardOf(const ClueLogic& logic, int width, int height, const std::vector<int>& solution)
{
    GeneratedPuzzle puzzle;
    puzzle.width = width;
    puzzle.height = height;
    puzzle.solution = solution;
    puzzle.clues.resize(solution.size());
    for (std::size_t k = 0; k < solution.size(); ++k)
        puzzle.clues[k] = logic.clue(static_cast<int>(k));
    pugi::xml_document document;
    buildPuzzleDocument(puzzle, document);
    QVDapploFormatData* data = QVDapploFormatData::create();
    if (!data->fromXML(document.document_element().child("data"), nullptr))
        return nullptr;

    pugi::xml_document saveDocument;
    pugi::xml_node save = saveDocument.append_child("save");
    pugi::xml_node header = save.append_child("header");
    pugi::xml_node time = header.append_child("time");
    time.append_attribute("firstSave") = "";
    time.append_attribute("lastSave") = "";
    time.append_attribute("total") = 0;
    header.append_child("flags").append_attribute("solved") = "false";
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("familyRef") = "dapplo";
    code.append_attribute("variantRef") = "g";
    code.append_attribute("memberRef") = "";
    code.append_attribute("serial") = "0";
    pugi::xml_node grid = save.append_child("data").append_child("solution");
    std::string text;
    for (int r = 0; r < height; ++r) {
        text.clear();
        for (int c = 0; c < width; ++c)
            text += (c ? " " : "") + std::to_string(logic.value(r * width + c));
        pugi::xml_node row = grid.append_child("row");
        row.append_attribute("y") = r;
        row.text() = text.c_str();
    }
    QVDapploFormatSave* progress = QVDapploFormatSave::create();
    if (!progress->fromXML(saveDocument.document_element(), nullptr))
        return nullptr;
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    if (!board->init(data, progress))
        return nullptr;
    return board;
}

} // namespace

bool assistantStep(ClueLogic& logic, int width, int height, const std::vector<int>& solution)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = boardOf(logic, width, height, solution);
    if (!board)
        return false;
    NextMoveData* move = board->findoutNextMoves();
    if (!move || !move->getStepData())
        return false;
    std::vector<int> reasons;
    if (DapploEquation* equation = move->getStepData()->getSolvedEquation())
        for (const auto& object : *equation->collectUniqueContributors(nullptr))
            if (auto* clue = dynamic_cast<engine::Integer*>(object.get()))
                reasons.push_back(clue->getValue());
    bool decided = false;
    auto decideAll = [&](engine::Array* cells, int value) {
        for (const auto& object : *cells)
            if (auto* cell = dynamic_cast<engine::Integer*>(object.get())) {
                if (logic.value(cell->getValue()) >= 0)
                    continue;
                logic.decide(cell->getValue(), value, reasons.data(), static_cast<int>(reasons.size()));
                decided = true;
            }
    };
    decideAll(move->getPaintsIndexes(), 1);
    decideAll(move->getCrossesIndexes(), 0);
    return decided;
}

} // namespace puzzle_generator
