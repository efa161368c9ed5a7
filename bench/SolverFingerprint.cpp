// Prints everything the assistant decides on a fixed set of boards, one line
// per hint request, so that a change made for speed can be compared byte for
// byte with the results before it: for every state of the solve loop, each
// search's pass count, its steps (rank, cells, the solved equation's clue
// fields and contributors), a digest of the equation array the search left,
// and the move the board picks. The boards: the given puzzle files (their
// source and solution rows), the benchmark's region puzzles, and noise
// puzzles at several clue ratios, whose searches end stuck in full mode.
//
// Then, on the same kinds of boards, the hint after each step of a seeded
// walk through the ways a board changes between requests, so that anything
// the board or the assistant keeps from one request to the next is shown to
// give what a fresh search gives: committed hints, moves by hand (right,
// wrong, erased), undo and redo of single moves and of groups, smart fills,
// clear, solve, a board reopened from its current values, selected cells
// anywhere, and the same request asked twice.
//
//   solver_fingerprint [--quick] [PUZZLE_FILE...] > fingerprint.txt

#include "bench/BenchPuzzles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/solver/DapploEquation.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "family/solver/SolveStepData.h"
#include "family/generator/PuzzlePicture.h"
#include "generic/model/QVGenModelPosition.h"
#include "host/Log.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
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

// With `searches` false only the hint of every state is printed: the step
// lists of a large board's first searches hold thousands of steps each.
void runPuzzle(const std::string& name, const Puzzle& puzzle, bool searches = true)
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
        std::string line = searches ? searchLine(*solver, false, &steps) : "hint";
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

// One hint request on the board as it is, printed after what led to it.
int printHint(QVDapploModelBoard& board, int step, const std::string& what)
{
    engine::AutoreleasePool inner;
    int category = board.getNextMoveHintCategory();
    std::printf("%d %s solved=%d | %s\n", step, what.c_str(), board.getIsSolved() ? 1 : 0,
                moveLine(board.getCurrentMoveHintData()).c_str());
    return category;
}

std::vector<int> currentValues(QVDapploModelBoard& board)
{
    std::vector<int> values;
    for (int k = 0; k < board.getCellsCount(); ++k)
        values.push_back(board.getCellCurrent(k));
    return values;
}

void walkStalePaths(const std::string& name, const Puzzle& puzzle, std::uint64_t seed, int steps)
{
    engine::AutoreleasePool pool;
    puzzle_picture::SeededRandom random(seed);
    engine::RefPtr<QVDapploModelBoard> board = bench_puzzles::makeBoard(puzzle, {});
    std::printf("== paths %s %dx%d seed %llu\n", name.c_str(), puzzle.width, puzzle.height,
                static_cast<unsigned long long>(seed));
    int n = puzzle.width * puzzle.height;
    int category = 0;
    for (int step = 0; step < steps; ++step) {
        engine::AutoreleasePool inner;
        int roll = random.below(100);
        std::string what;
        if (category < 0 && !board->getIsSolved() && random.chance(60)) {
            // Wrong cells erased by hand, so that the walk goes on from a
            // board the assistant can work on.
            int erased = 0;
            for (int k = 0; k < n; ++k)
                if (board->getCellCurrent(k) >= 0 && board->getCellCurrent(k) != board->getCellSolution(k)) {
                    board->setCellCurrent(k, -1, true, nullptr);
                    ++erased;
                }
            what = "fix " + std::to_string(erased);
        } else if (roll < 40) {
            // Committed hints, several in a row, as a player follows them.
            int run = 1 + random.below(n >= 10000 ? 40 : 6);
            int done = 0;
            for (; done < run; ++done) {
                engine::AutoreleasePool one;
                if (board->getNextMoveHintCategory() < 0)
                    break;
                engine::RefPtr<NextMoveData> kept = board->getCurrentMoveHintData();
                commitNextMove(*board, *kept);
            }
            what = "commit " + std::to_string(done);
        } else if (roll < 52) {
            int cell = random.below(n);
            board->setUserSelectedCell(board->getCellPosition(cell));
            what = "select " + std::to_string(cell);
        } else if (roll < 62) {
            // A right move by hand, recorded, with the selection left alone
            // or moved to it.
            int cell = random.below(n);
            board->setCellCurrent(cell, board->getCellSolution(cell), true, nullptr);
            if (random.chance(50))
                board->setUserSelectedCell(board->getCellPosition(cell));
            what = "right " + std::to_string(cell);
        } else if (roll < 70) {
            // A wrong move, sometimes taken back at once.
            int cell = random.below(n);
            board->setCellCurrent(cell, 1 - board->getCellSolution(cell), true, nullptr);
            what = "wrong " + std::to_string(cell);
            if (random.chance(70)) {
                printHint(*board, step, what);
                board->undo(false);
                what = "undo wrong";
            }
        } else if (roll < 74) {
            int cell = random.below(n);
            board->setCellCurrent(cell, -1, true, nullptr);
            what = "erase " + std::to_string(cell);
        } else if (roll < 84) {
            int undos = 1 + random.below(4);
            for (int i = 0; i < undos; ++i)
                board->undo(false);
            what = "undo " + std::to_string(undos);
            if (random.chance(60)) {
                printHint(*board, step, what);
                int redos = random.below(undos + 2);
                for (int i = 0; i < redos; ++i)
                    board->redo();
                what = "redo " + std::to_string(redos);
            }
        } else if (roll < 88) {
            // Mostly on a clue: elsewhere only -1 changes anything.
            int cell = random.below(n);
            for (int tries = 0; tries < 20 && board->getCellHint(cell) < 0; ++tries)
                cell = random.below(n);
            int value = random.below(3) - 1;
            engine::Array* changed = board->completeHint(cell, value, true);
            what = "complete " + std::to_string(cell) + " " + std::to_string(value) + " changed " +
                   std::to_string(changed ? changed->count() : 0);
        } else if (roll < 90) {
            board->autoCompleteHints();
            what = "autocomplete";
        } else if (roll < 93) {
            // The same request twice, the selection unchanged.
            printHint(*board, step, "ask");
            what = "ask again";
        } else if (roll < 95) {
            // Reopened from a save of the current values.
            engine::RefPtr<QVGenModelPosition> selected = board->getUserSelectedCell();
            board = bench_puzzles::makeBoard(puzzle, currentValues(*board));
            board->setUserSelectedCell(selected);
            what = "reopen";
        } else if (roll < 97) {
            board->clear();
            what = "clear";
        } else if (roll < 98) {
            board->solve();
            printHint(*board, step, "solve");
            board->clear();
            what = "clear after solve";
        } else {
            // Hand moves inside one group, then the group undone and redone.
            board->startHistoryGroup();
            int moves = 2 + random.below(5);
            for (int i = 0; i < moves; ++i) {
                int cell = random.below(n);
                board->setCellCurrent(cell, board->getCellSolution(cell), true, nullptr);
            }
            board->endHistoryGroup();
            printHint(*board, step, "group " + std::to_string(moves));
            board->undo(false);
            printHint(*board, step, "undo group");
            board->redo();
            what = "redo group";
        }
        category = printHint(*board, step, what);
    }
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
    // Shifts the seed of every generated board, for a comparison on boards
    // no earlier run has seen.
    int offset = 0;
    std::vector<std::pair<std::string, Puzzle>> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
            continue;
        }
        if (std::strncmp(argv[i], "--seed-offset=", 14) == 0) {
            offset = std::atoi(argv[i] + 14);
            continue;
        }
        Puzzle puzzle;
        if (!readPuzzleFile(argv[i], puzzle)) {
            std::fprintf(stderr, "solver_fingerprint: %s is not a readable puzzle file\n", argv[i]);
            return 1;
        }
        runPuzzle(argv[i], puzzle);
        files.emplace_back(argv[i], std::move(puzzle));
    }
    std::vector<int> regionSizes = quick ? std::vector<int>{10, 20, 30} : std::vector<int>{10, 20, 30, 50, 100};
    for (int size : regionSizes)
        runPuzzle("regions " + std::to_string(size), bench_puzzles::regionsPuzzle(size, size, 1000 + size + offset, 0.5));
    for (int seed = 1; seed <= (quick ? 2 : 6); ++seed)
        runPuzzle("regions 30 seed " + std::to_string(seed), bench_puzzles::regionsPuzzle(30, 30, seed + offset, 0.4));
    std::vector<int> noiseSizes = quick ? std::vector<int>{10, 20} : std::vector<int>{10, 20, 30, 50};
    for (int size : noiseSizes)
        for (double ratio : {0.6, 0.65, 0.7})
            runPuzzle("noise " + std::to_string(size) + " ratio " + std::to_string(ratio),
                      bench_puzzles::noisePuzzle(size, size, 2000 + size + offset, ratio));
    for (int seed = 1; seed <= (quick ? 4 : 12); ++seed)
        runPuzzle("noise 12 seed " + std::to_string(seed),
                  bench_puzzles::noisePuzzle(12, 12, 3000 + seed + offset, 0.55 + 0.02 * seed));
    if (!quick)
        runPuzzle("regions 200", bench_puzzles::regionsPuzzle(200, 200, 1200 + offset, 0.5), false);

    for (std::size_t i = 0; i < files.size(); ++i)
        walkStalePaths(files[i].first, files[i].second, 7 + i + static_cast<std::uint64_t>(offset), quick ? 60 : 250);
    std::vector<int> walkSizes = quick ? std::vector<int>{10, 20} : std::vector<int>{10, 20, 30, 50, 100, 200};
    for (int size : walkSizes)
        for (std::uint64_t seed = 1; seed <= (quick ? 1u : 3u); ++seed)
            walkStalePaths("regions " + std::to_string(size),
                           bench_puzzles::regionsPuzzle(size, size, 4000 + size * 10 + seed + offset, 0.4 + 0.05 * seed), seed + offset,
                           quick ? 60 : (size >= 100 ? 150 : 250));
    for (int size : noiseSizes)
        for (double ratio : {0.6, 0.7})
            walkStalePaths("noise " + std::to_string(size) + " ratio " + std::to_string(ratio),
                           bench_puzzles::noisePuzzle(size, size, 5000 + size + offset, ratio), 11 + offset, quick ? 60 : 200);
    return 0;
}
