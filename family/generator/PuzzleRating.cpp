/*
 * Reads a puzzle file back into the generator's own structure and rates a puzzle by solving it.
 * Reading goes from bytes to XML to the game's format record to plain vectors, and the first stage
 * that fails leaves its message and ends the read. Rating needs no file: it runs the assistant
 * from an empty board, then counts the solutions separately, so an assistant that gets stuck does
 * not prevent the count.
 */
#include "family/generator/PuzzleRating.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/String.h"
#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatPuzzle.h"
#include "family/generator/DifficultyLevel.h"
#include "family/generator/SolutionCounter.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatRow.h"

#include <pugixml.hpp>

#include <chrono>

namespace puzzle_generator {

namespace {

// Flattens the rows so that the cell at x, y lands at y * width + x, the layout the solvers and
// the writer use. The grid must have at least `height` rows of `width` cells.
std::vector<int> gridValues(const QVGenFormatGrid& grid, int width, int height)
{
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        engine::Array* cells = grid.getRows()->at<QVGenFormatRow>(y)->getCells();
        for (int x = 0; x < width; ++x)
            values.push_back(QVGenFormatRow::cellIntValue(cells->objectAtIndex(x)));
    }
    return values;
}

} // namespace

PuzzleFileRead readPuzzleFile(const std::string& path)
{
    PuzzleFileRead read;
    std::optional<std::string> bytes = engine::FileUtils::shared().readFile(path);
    if (!bytes) {
        read.error = "cannot read " + path;
        return read;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        read.error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return read;
    }
    engine::AutoreleasePool pool;
    QVDapploFormatPuzzle* record = QVDapploFormatPuzzle::create();
    // Stays null when the record gives no reason for refusing the file, hence the fallback message
    // below.
    engine::String* error = nullptr;
    if (!record->fromXML(document.document_element(), &error)) {
        read.error = error ? error->str() : "not a Dapplo puzzle file";
        return read;
    }
    auto* data = dynamic_cast<QVDapploFormatData*>(record->getData());
    // Everything is copied into plain vectors and strings, so the result does not depend on the
    // record once the pool ends with this function. The creation date and the colours are not read
    // back.
    GeneratedPuzzle& puzzle = read.puzzle;
    puzzle.width = data->getDimensions()->getWidth();
    puzzle.height = data->getDimensions()->getHeight();
    puzzle.clues = gridValues(*data->getSource(), puzzle.width, puzzle.height);
    puzzle.solution = gridValues(*data->getSolution(), puzzle.width, puzzle.height);
    QVGenFormatHeader* header = record->getHeader();
    puzzle.difficulty = header->getDifficulty();
    // A missing name, serial number or guid is no error: the field keeps its default.
    if (engine::String* name = header->getName())
        puzzle.name = name->str();
    if (engine::String* serial = header->getSerialNumber())
        puzzle.serialNumber = serial->str();
    if (engine::String* guid = header->getGuid())
        puzzle.guid = guid->str();
    read.ok = true;
    return read;
}

PuzzleRatingResult ratePuzzle(const GeneratedPuzzle& puzzle)
{
    PuzzleRatingResult rating;
    // A steady clock, so that a change of the system time cannot distort the figure. Only the
    // assistant's solve is timed, not the count of solutions.
    auto start = std::chrono::steady_clock::now();
    rating.solve = solveFromEmpty(puzzle);
    rating.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Worked out from this solve, not taken from the difficulty stored in the puzzle, so the two
    // can be compared.
    rating.level = difficultyLevel(rating.solve.categories);
    // The count gets the clues alone and knows nothing of the stored solution, which makes the
    // comparison below a real check.
    SolutionCount count = countSolutions(puzzle.width, puzzle.height, puzzle.clues);
    rating.solutions = count.solutions;
    // With no solution, or more than one, this is false even if the stored solution fits the
    // clues.
    rating.solutionMatches = count.solutions == 1 && count.solution == puzzle.solution;
    return rating;
}

} // namespace puzzle_generator
