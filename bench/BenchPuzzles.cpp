#include "bench/BenchPuzzles.h"

#include "family/format/QVDapploFormatData.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace bench_puzzles {

namespace {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

int blockSum(const std::vector<int>& cells, int width, int height, int index, int* inGrid)
{
    int r = index / width;
    int c = index % width;
    int sum = 0;
    int count = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (r + dr >= 0 && r + dr < height && c + dc >= 0 && c + dc < width) {
                ++count;
                sum += cells[static_cast<std::size_t>((r + dr) * width + c + dc)];
            }
    if (inGrid)
        *inGrid = count;
    return sum;
}

Puzzle withClues(std::vector<int> cells, int width, int height, SeededRandom& random, double clueRatio)
{
    Puzzle p{width, height, {}, std::move(cells)};
    int n = width * height;
    p.clues.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p.clues[static_cast<std::size_t>(i)] = blockSum(p.solution, width, height, i, nullptr);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.below(i + 1))]);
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
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<int> cells(n);
    for (auto& cell : cells)
        cell = random.below(2);
    for (int round = 0; round < 3; ++round) {
        std::vector<int> next(n);
        for (int i = 0; i < static_cast<int>(n); ++i) {
            int inGrid = 0;
            int painted = blockSum(cells, width, height, i, &inGrid);
            next[static_cast<std::size_t>(i)] = 2 * painted > inGrid ? 1 : 2 * painted == inGrid ? random.below(2) : 0;
        }
        cells.swap(next);
    }
    return withClues(std::move(cells), width, height, random, clueRatio);
}

Puzzle noisePuzzle(int width, int height, std::uint64_t seed, double clueRatio)
{
    SeededRandom random(seed);
    std::vector<int> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& cell : cells)
        cell = random.below(2);
    return withClues(std::move(cells), width, height, random, clueRatio);
}

QVDapploModelBoard* makeBoard(const Puzzle& p, const std::vector<int>& current)
{
    std::string xml = "<data><palette size=\"1\"><color id=\"0\" rgb=\"000000\"/></palette><source>" +
                      rowsXml(p.clues, p.width, p.height) + "</source><solution>" +
                      rowsXml(p.solution, p.width, p.height) + "</solution><dimensions width=\"" +
                      std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) + "\"/></data>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    QVDapploFormatData* data = QVDapploFormatData::create();
    data->fromXML(document.document_element(), nullptr);
    QVDapploFormatSave* save = QVDapploFormatSave::create();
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
