// dapplo make: a seeded generator of our own puzzles. A picture of regions
// (seeded noise smoothed by a few majority rounds), every cell's clue, then
// clues taken away in a seeded random order for as long as the assistant's
// solve loop (the one of `dapplo solve`) still solves the puzzle from an
// empty board. The same arguments always give the same file.

#include "family/format/QVDapploFormatData.h"
#include "family/generator/PuzzlePicture.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using puzzle_picture::SeededRandom;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<int> cells; // 1 painted
    std::vector<int> clues; // -1 without a clue
};

// A picture of regions with every cell's clue.
Picture makePicture(int width, int height, SeededRandom& random)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.cells = puzzle_picture::regions(width, height, random);
    p.clues = puzzle_picture::cluesOf(p.cells, width, height);
    return p;
}

std::string rowsXml(const std::vector<int>& cells, int width, int height, const char* indent)
{
    std::string xml;
    for (int r = 0; r < height; ++r) {
        xml += indent;
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < width; ++c) {
            if (c)
                xml += ' ';
            xml += std::to_string(cells[static_cast<std::size_t>(r * width + c)]);
        }
        xml += "</row>\n";
    }
    return xml;
}

std::string dataXml(const Picture& p)
{
    return "\t<data>\n"
           "\t\t<palette size=\"2\">\n"
           "\t\t\t<color id=\"0\" rgb=\"F4F1E8\"/>\n"
           "\t\t\t<color id=\"1\" rgb=\"2B3A55\"/>\n"
           "\t\t</palette>\n"
           "\t\t<source>\n" +
           rowsXml(p.clues, p.width, p.height, "\t\t\t") +
           "\t\t</source>\n"
           "\t\t<solution>\n" +
           rowsXml(p.cells, p.width, p.height, "\t\t\t") +
           "\t\t</solution>\n"
           "\t\t<dimensions width=\"" +
           std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) +
           "\"/>\n"
           "\t</data>\n";
}

std::string puzzleXml(const Picture& p, std::uint64_t seed, int difficulty)
{
    char guid[64];
    std::snprintf(guid, sizeof guid, "%08x-0000-4000-8000-%012llx",
                  static_cast<unsigned>(p.width * 10000 + p.height),
                  static_cast<unsigned long long>(seed & 0xffffffffffffull));
    char serial[32];
    std::snprintf(serial, sizeof serial, "%03d%03d%llu", p.width % 1000, p.height % 1000,
                  static_cast<unsigned long long>(seed % 1000000ull));
    std::string name = "Generated " + std::to_string(p.width) + "x" + std::to_string(p.height) + " #" +
                       std::to_string(seed);
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<puzzle>\n\t<header>\n\t\t<guid>") + guid +
           "</guid>\n\t\t<serialNumber>" + serial +
           "</serialNumber>\n"
           "\t\t<builderVersion>dapplo make 1</builderVersion>\n"
           "\t\t<creationDate>2026-01-01</creationDate>\n"
           "\t\t<formatVersion major=\"1\" minor=\"0\"/>\n"
           "\t\t<code family=\"dapplo\" variant=\"g\" model=\"std\"/>\n"
           "\t\t<properties>\n"
           "\t\t\t<numeric name=\"difficulty\" value=\"" +
           std::to_string(difficulty) + "\"/>\n\t\t\t<text name=\"name\">" + name +
           "</text>\n\t\t</properties>\n\t</header>\n" + dataXml(p) + "</puzzle>\n";
}

// The solve loop of `dapplo solve` on a fresh board of the picture's clues.
assistant_loop::SolveResult solveFromEmpty(const Picture& p)
{
    engine::AutoreleasePool pool;
    std::string xml = dataXml(p);
    pugi::xml_document document;
    if (!document.load_string(xml.c_str()))
        return {};
    QVDapploFormatData* data = QVDapploFormatData::create();
    if (!data->fromXML(document.document_element(), nullptr))
        return {};
    QVDapploModelBoard* board = QVDapploModelBoard::create();
    board->init(data, QVDapploFormatSave::create());
    return assistant_loop::solve(*board, {});
}

bool parseSize(const std::string& text, int& width, int& height)
{
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &width, &height, &consumed) != 2)
        return false;
    return consumed == static_cast<int>(text.size()) && width >= 1 && height >= 1 && width <= 200 && height <= 200;
}

int runMake(int argc, char** argv)
{
    std::string size;
    std::string seedText;
    std::string keepText;
    std::string out;
    CommandLine commandLine;
    commandLine.value("--size", &size).value("--seed", &seedText).value("--keep", &keepText).value("--out", &out);
    int width = 0;
    int height = 0;
    bool parsed = commandLine.parse(argc, argv);
    char* seedEnd = nullptr;
    unsigned long long seed = seedText.empty() ? 0 : std::strtoull(seedText.c_str(), &seedEnd, 10);
    char* keepEnd = nullptr;
    double keep = keepText.empty() ? 0.0 : std::strtod(keepText.c_str(), &keepEnd);
    const char* problem = !parsed                                     ? commandLine.error().c_str()
                          : !commandLine.positional().empty()          ? "no positional arguments"
                          : !parseSize(size, width, height)            ? "--size wants WxH, 1 to 200 each"
                          : seedText.empty() || *seedEnd != '\0'       ? "--seed wants a number"
                          : !keepText.empty() && (*keepEnd != '\0' || !(keep >= 0.0 && keep <= 1.0))
                              ? "--keep wants a ratio from 0 to 1"
                              : nullptr;
    if (problem) {
        std::fprintf(stderr, "dapplo make: %s\nusage: dapplo make --size WxH --seed N [--keep RATIO] [--out FILE]\n",
                     problem);
        return 2;
    }

    HostOptions options;
    DesktopHost desktop(options);
    SeededRandom random(seed);
    Picture picture;
    assistant_loop::SolveResult result;
    // A picture that the assistant cannot solve even with every clue (rare)
    // is replaced by the next one of the same seed.
    for (int attempt = 0; attempt < 20; ++attempt) {
        picture = makePicture(width, height, random);
        result = solveFromEmpty(picture);
        if (result.solved)
            break;
    }
    if (!result.solved) {
        std::fprintf(stderr, "dapplo make: no picture of seed %llu could be solved\n", seed);
        return 1;
    }

    int cells = width * height;
    std::vector<int> order(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        order[static_cast<std::size_t>(i)] = i;
    for (int i = cells - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.below(i + 1))]);

    int target = static_cast<int>(std::ceil(keep * cells));
    int clues = cells;
    // Budget of work, counted as hint requests times cells (a request costs
    // about that much): enough to take clues away one by one on small
    // boards; on large ones the batches below do most of the work, and the
    // budget stops the search at about half a minute.
    long long budget = 40000000;
    int batch = std::max(1, cells / 4);
    std::size_t position = 0;
    while (position < order.size() && budget > 0 && clues > target) {
        int take = std::min({batch, static_cast<int>(order.size() - position), clues - target});
        Picture trial = picture;
        for (int i = 0; i < take; ++i)
            trial.clues[static_cast<std::size_t>(order[position + static_cast<std::size_t>(i)])] = -1;
        assistant_loop::SolveResult trialResult = solveFromEmpty(trial);
        budget -= static_cast<long long>(trialResult.moves + 1) * cells;
        if (trialResult.solved) {
            picture = trial;
            result = trialResult;
            clues -= take;
            position += static_cast<std::size_t>(take);
            batch = std::min(batch * 2, std::max(1, cells / 4));
        } else if (take > 1) {
            batch = std::max(1, take / 2);
        } else {
            ++position;
        }
    }

    int difficulty = std::clamp(result.hardestCategory, 1, 7);
    std::string xml = puzzleXml(picture, seed, difficulty);
    if (out.empty()) {
        std::fwrite(xml.data(), 1, xml.size(), stdout);
    } else {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << xml;
        if (!file.flush()) {
            std::fprintf(stderr, "dapplo make: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "dapplo make: %dx%d seed %llu: %d clues of %d cells, %d moves, difficulty %d\n", width,
                 height, seed, clues, cells, result.moves, difficulty);
    return 0;
}

} // namespace

DAPPLO_COMMAND(make,
               "make --size WxH --seed N [--keep RATIO] [--out FILE] : generate a puzzle the assistant solves from "
               "an empty board (seeded, deterministic). Clues go in a seeded random order, in batches that start "
               "at 1/4 of the cells, halve when the puzzle stops being solvable and double again when it is, down "
               "to RATIO of the cells (default: as few as it can) or until a budget of 40 million cell-hints (hint "
               "requests of the trial solves times the cells) is spent. Difficulty is the hardest move category the solve needed, 1 to 7 (7 and above "
               "give 7)",
               runMake);
