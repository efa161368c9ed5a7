/*
 * Builds reproducible puzzles and turns them into model boards. One seeded generator draws the
 * picture first and then, carrying on from the same state, the order in which clues are dropped,
 * so changing the number or order of draws changes the puzzle a seed gives. A board is made by
 * writing the puzzle out as XML text and having the format classes parse it, and the model is then
 * initialised from the data and the save.
 */
#include "bench/BenchPuzzles.h"

#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/generator/PuzzlePicture.h"
#include "family/model/QVDapploModelBoard.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace bench_puzzles {

namespace {

using puzzle_picture::SeededRandom;

Puzzle withClues(std::vector<int> cells, int width, int height, SeededRandom& random, double clueRatio)
{
    // The cells are moved away here, so from now on they are read through p.solution.
    Puzzle p{width, height, {}, std::move(cells)};
    int n = width * height;
    p.clues = puzzle_picture::cluesOf(p.solution, width, height);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // A Fisher-Yates shuffle from the end; its first `removed` entries then name distinct cells to
    // clear.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.below(i + 1))]);
    // For 30 by 30 at a ratio of 0.25, n is 900, 225 clues stay and 675 are set to -1.
    int removed = n - static_cast<int>(std::lround(clueRatio * n));
    for (int i = 0; i < removed; ++i)
        p.clues[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = -1;
    return p;
}

std::string rowsXml(const std::vector<int>& cells, int width, int height)
{
    std::string xml;
    for (int r = 0; r < height; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        // Cells are stored row by row: with width 5, row 1 and column 2 is index 7. Only the first
        // value of a row goes without a leading space.
        for (int c = 0; c < width; ++c)
            xml += (c ? " " : "") + std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        xml += "</row>";
    }
    return xml;
}

} // namespace

Puzzle regionsPuzzle(int width, int height, std::uint64_t seed, double clueRatio)
{
    SeededRandom random(seed);
    std::vector<int> cells = puzzle_picture::regions(width, height, random);
    return withClues(std::move(cells), width, height, random, clueRatio);
}

Puzzle noisePuzzle(int width, int height, std::uint64_t seed, double clueRatio)
{
    SeededRandom random(seed);
    std::vector<int> cells = puzzle_picture::noise(width, height, random);
    return withClues(std::move(cells), width, height, random, clueRatio);
}

QVDapploModelBoard* makeBoard(const Puzzle& p, const std::vector<int>& current)
{
    std::string xml = "<data><palette size=\"1\"><color id=\"0\" rgb=\"000000\"/></palette><source>" +
                      rowsXml(p.clues, p.width, p.height) + "</source><solution>" +
                      rowsXml(p.solution, p.width, p.height) + "</solution><dimensions width=\"" +
                      std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) + "\"/></data>";
    // The element passed to fromXML belongs to this local document and is valid only while it
    // lives.
    pugi::xml_document document;
    document.load_string(xml.c_str());
    QVDapploFormatData* data = QVDapploFormatData::create();
    data->fromXML(document.document_element(), nullptr);
    QVDapploFormatSave* save = QVDapploFormatSave::create();
    // With no current values the save goes to the board just as create() made it.
    if (!current.empty()) {
        std::string saveXml = "<save><header><time firstSave=\"\" lastSave=\"\" total=\"0\"/><flags solved=\"false\"/>"
                              "<code familyRef=\"dapplo\" variantRef=\"b\" memberRef=\"\" serial=\"0\"/></header>"
                              "<data><solution>" +
                              rowsXml(current, p.width, p.height) + "</solution></data></save>";
        pugi::xml_document saveDocument;
        saveDocument.load_string(saveXml.c_str());
        save->fromXML(saveDocument.document_element(), nullptr);
    }
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    board->init(data, save);
    return board;
}

} // namespace bench_puzzles
