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

#include <algorithm>

namespace puzzle_generator {

namespace {

// The part of the board the assistant is shown: every undecided cell with
// a margin of two, so that every clue that sees an undecided cell, and
// every clue beside those, is inside. A clue at the window's edge whose
// block reaches outside counts only its cells inside: the cells outside
// are all decided, and their painted ones are taken off its value. The
// window's constraints are a subset of the board's, so what the assistant
// deduces there holds on the board; and a stuck point in a large board is
// a few cells wide, so the assistant works on a small board, not a copy of
// the whole one.
struct Window {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int boardWidth = 0;
    int toBoard(int index) const { return (top + index / width) * boardWidth + left + index % width; }
};

Window windowOf(const ClueLogic& logic, int width, int height)
{
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int k = 0; k < width * height; ++k)
        if (logic.value(k) < 0) {
            left = std::min(left, k % width);
            right = std::max(right, k % width);
            top = std::min(top, k / width);
            bottom = std::max(bottom, k / width);
        }
    Window window;
    window.boardWidth = width;
    if (right < 0)
        return window;
    window.left = std::max(left - 2, 0);
    window.top = std::max(top - 2, 0);
    window.width = std::min(right + 2, width - 1) - window.left + 1;
    window.height = std::min(bottom + 2, height - 1) - window.top + 1;
    return window;
}

// A board of the window's clues with its decided cells as the player's
// progress. Autoreleased; null when the records refuse it.
QVDapploModelBoard* boardOf(const ClueLogic& logic, const Window& window, int height, const std::vector<int>& solution)
{
    int width = window.boardWidth;
    GeneratedPuzzle puzzle;
    puzzle.width = window.width;
    puzzle.height = window.height;
    std::size_t cells = static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height);
    puzzle.solution.resize(cells);
    puzzle.clues.resize(cells);
    std::vector<int> values(cells);
    for (std::size_t k = 0; k < cells; ++k) {
        int cell = window.toBoard(static_cast<int>(k));
        puzzle.solution[k] = solution[static_cast<std::size_t>(cell)];
        values[k] = logic.value(cell);
        int clue = logic.clue(cell);
        if (clue >= 0) {
            int r = cell / width;
            int c = cell % width;
            for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height - 1); ++rr)
                for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width - 1); ++cc)
                    if (rr < window.top || rr >= window.top + window.height || cc < window.left ||
                        cc >= window.left + window.width)
                        clue -= logic.value(rr * width + cc) == 1;
        }
        puzzle.clues[k] = clue;
    }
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
    for (int r = 0; r < window.height; ++r) {
        text.clear();
        for (int c = 0; c < window.width; ++c)
            text += (c ? " " : "") + std::to_string(values[static_cast<std::size_t>(r * window.width + c)]);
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
    Window window = windowOf(logic, width, height);
    if (window.width == 0)
        return false;
    QVDapploModelBoard* board = boardOf(logic, window, height, solution);
    if (!board)
        return false;
    NextMoveData* move = board->findoutNextMoves();
    if (!move || !move->getStepData())
        return false;
    std::vector<int> reasons;
    if (DapploEquation* equation = move->getStepData()->getSolvedEquation())
        for (const auto& object : *equation->collectUniqueContributors(nullptr))
            if (auto* clue = dynamic_cast<engine::Integer*>(object.get()))
                // Off the window (never expected) names no clue: the
                // deduction then counts as depending on every clue.
                reasons.push_back(clue->getValue() >= 0 && clue->getValue() < window.width * window.height
                                      ? window.toBoard(clue->getValue())
                                      : -1);
    bool decided = false;
    auto decideAll = [&](engine::Array* cells, int value) {
        for (const auto& object : *cells)
            if (auto* cell = dynamic_cast<engine::Integer*>(object.get())) {
                if (cell->getValue() < 0 || cell->getValue() >= window.width * window.height)
                    continue;
                int index = window.toBoard(cell->getValue());
                if (logic.value(index) >= 0)
                    continue;
                logic.decide(index, value, reasons.data(), static_cast<int>(reasons.size()));
                decided = true;
            }
    };
    decideAll(move->getPaintsIndexes(), 1);
    decideAll(move->getCrossesIndexes(), 0);
    return decided;
}

} // namespace puzzle_generator
