// Prints everything the assistant decides on a fixed set of boards, one line
// per hint request, so that a change made for speed can be compared byte for
// byte with the results before it: for every state of the solve loop, each
// search's pass count, its steps (rank, cells, the solved equation's clue
// fields and contributors), a digest of the equation array the search left,
// and the move the board picks. The boards: the given puzzle files (their
// source and solution rows), the benchmark's region puzzles, and noise
// puzzles at several clue ratios, whose searches end stuck in full mode.
//
//   solver_fingerprint [--quick] [PUZZLE_FILE...] > fingerprint.txt

#include "bench/BenchPuzzles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/solver/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "host/Log.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench_puzzles::Puzzle;

std::string cellList(const engine::Array* cells)
{
    std::string text = "[";
    for (int i = 0; i < cells->count(); ++i) {
        if (i)
            text += ",";
        auto* cell = cells->at<engine::Integer>(i);
        text += cell ? std::to_string(cell->getValue()) : "?";
    }
    return text + "]";
}

std::string contributors(const DapploEquation* e)
{
    std::string text;
    e->forEachContributor([&text](const DapploEquation& node) { text += std::to_string(node.clueIndex) + ","; });
    return text;
}

// Digest of the equation array in order: every field a later step or move
// could read at the top level.
unsigned long long arrayDigest(const DapploEqSolver& solver)
{
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](long long v) {
        h ^= static_cast<unsigned long long>(v);
        h *= 1099511628211ull;
    };
    for (int i = 0; i < solver.count(); ++i) {
        const DapploEquation* e = solver.get(i);
        mix(e->value);
        mix(e->variableCount);
        for (int v = 0; v < e->variableCount && v < DapploEquation::kMaxVariables; ++v)
            mix(e->variables[v]);
        mix(e->clueIndex);
        mix(e->originClueIndex);
        mix(e->clueNumber);
        mix(e->isActive ? 1 : 0);
        mix(e->hasAncestor1() ? 1 : 0);
        mix(e->hasAncestor2() ? 1 : 0);
        mix(e->originalCellsCount());
    }
    return h;
}

std::string searchLine(DapploEqSolver& solver, bool full, engine::Array** stepsOut)
{
    solver.collectEquations();
    engine::Array* steps = solver.possibleSteps(full);
    *stepsOut = steps;
    std::string text = std::string(full ? "full" : "simple") + " passes=" + std::to_string(solver.getPassesRun()) +
                       " eqs=" + std::to_string(solver.count()) + " digest=" + std::to_string(arrayDigest(solver));
    if (!steps)
        return text + " steps=null";
    text += " steps=" + std::to_string(steps->count());
    for (const auto& object : *steps) {
        auto* step = static_cast<SolveStepData*>(object.get());
        const DapploEquation* solved = step->getSolvedEquation();
        text += " {" + std::to_string(step->rank) + "/" + std::to_string(step->category) + " " +
                cellList(step->getCellPositions()) + cellList(step->getCellValues());
        if (solved)
            text += " c" + std::to_string(solved->clueIndex) + " o" + std::to_string(solved->originClueIndex) + " n" +
                    std::to_string(solved->clueNumber) + " v" + std::to_string(solved->value) + " by " +
                    contributors(solved);
        text += "}";
    }
    return text;
}

std::string moveLine(const NextMoveData* move)
{
    if (!move)
        return "move -1";
    return "move c" + std::to_string(move->category) + " r" + std::to_string(move->rank) + " clue" +
           std::to_string(move->clueIndex) + " d" + std::to_string(move->distance) + " id" +
           std::to_string(move->fullId) + " a" + std::to_string(move->anchorCell()) + " p" +
           cellList(move->getPaintsIndexes()) + " x" + cellList(move->getCrossesIndexes()) + " all" +
           cellList(move->getCellsIndexesInvolved());
}

void runPuzzle(const std::string& name, const Puzzle& puzzle)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(puzzle, {});
    std::printf("== %s %dx%d\n", name.c_str(), puzzle.width, puzzle.height);
    int limit = puzzle.width * puzzle.height + 1;
    for (int request = 0; request < limit; ++request) {
        engine::AutoreleasePool inner;
        DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
        solver->setBoard(board);
        engine::Array* steps = nullptr;
        std::string line = searchLine(*solver, false, &steps);
        if (steps && steps->at<SolveStepData>(0)->category >= 5)
            line += " | " + searchLine(*solver, true, &steps);
        int category = board->getNextMoveHintCategory();
        NextMoveData* move = board->getCurrentMoveHintData();
        std::printf("%d %s | %s\n", request, line.c_str(), moveLine(move).c_str());
        if (category < 0)
            break;
        engine::RefPtr<NextMoveData> kept = move;
        commitNextMove(*board, *kept);
    }
    std::printf("end solved=%d\n", board->getIsSolved() ? 1 : 0);
}

std::vector<int> numbers(const char* text)
{
    std::vector<int> out;
    std::stringstream in(text ? text : "");
    int n = 0;
    while (in >> n)
        out.push_back(n);
    return out;
}

bool readPuzzleFile(const char* path, Puzzle& puzzle)
{
    pugi::xml_document document;
    if (!document.load_file(path))
        return false;
    pugi::xml_node data = document.child("puzzle").child("data");
    puzzle.width = data.child("dimensions").attribute("width").as_int();
    puzzle.height = data.child("dimensions").attribute("height").as_int();
    for (pugi::xml_node row : data.child("source").children("row"))
        for (int n : numbers(row.child_value()))
            puzzle.clues.push_back(n);
    for (pugi::xml_node row : data.child("solution").children("row"))
        for (int n : numbers(row.child_value()))
            puzzle.solution.push_back(n);
    std::size_t cells = static_cast<std::size_t>(puzzle.width) * static_cast<std::size_t>(puzzle.height);
    return cells > 0 && puzzle.clues.size() == cells && puzzle.solution.size() == cells;
}

} // namespace

int main(int argc, char** argv)
{
    engine::AutoreleasePool pool;
    host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
            continue;
        }
        Puzzle puzzle;
        if (!readPuzzleFile(argv[i], puzzle)) {
            std::fprintf(stderr, "solver_fingerprint: %s is not a readable puzzle file\n", argv[i]);
            return 1;
        }
        runPuzzle(argv[i], puzzle);
    }
    std::vector<int> regionSizes = quick ? std::vector<int>{10, 20, 30} : std::vector<int>{10, 20, 30, 50, 100};
    for (int size : regionSizes)
        runPuzzle("regions " + std::to_string(size), bench_puzzles::regionsPuzzle(size, size, 1000 + size, 0.5));
    for (int seed = 1; seed <= (quick ? 2 : 6); ++seed)
        runPuzzle("regions 30 seed " + std::to_string(seed), bench_puzzles::regionsPuzzle(30, 30, seed, 0.4));
    std::vector<int> noiseSizes = quick ? std::vector<int>{10, 20} : std::vector<int>{10, 20, 30, 50};
    for (int size : noiseSizes)
        for (double ratio : {0.6, 0.65, 0.7})
            runPuzzle("noise " + std::to_string(size) + " ratio " + std::to_string(ratio),
                      bench_puzzles::noisePuzzle(size, size, 2000 + size, ratio));
    for (int seed = 1; seed <= (quick ? 4 : 12); ++seed)
        runPuzzle("noise 12 seed " + std::to_string(seed),
                  bench_puzzles::noisePuzzle(12, 12, 3000 + seed, 0.55 + 0.02 * seed));
    return 0;
}
