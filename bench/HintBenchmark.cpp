// The time of one hint request (getNextMoveHintCategory) on generated
// puzzles, and of the assistant's whole solve.
//
// Region puzzles (50 % of the clues), 10x10 to 200x200: the empty board, the
// board halfway through the assistant's own solve loop, and the state of
// that loop whose searches did the most work; then the whole solve loop from
// the empty board beside a SAT solver's encode, solve and uniqueness check
// of the same puzzle (CaDiCaL, in process).
//
// Raw-noise puzzles (every cell painted independently; 60, 65 and 70 % of
// the clues; ten seeds each; 20x20 to 50x50), which are mostly not unique:
// their solve loops end stuck, and their states make the full-mode search
// work hardest. Per board the state of most work is benchmarked; per size
// the slowest of those is printed, and the slowest of every state of every
// board, each timed once during the loop.
//
// Large boards (200x200 and 1024x1024: a region puzzle; one with only its
// clues 4 and 5; a checkerboard whose clues are all 4 or 5): the first request on the board just opened,
// the same request asked again, and a request answered by a clue step
// within 8 cells of the selected cell.
//
// Work is counted, not timed, when the states are chosen: equations gone
// through by the passes of the searches the request runs, so that two
// builds choose the same states.
//
//   bench_hints [--benchmark_filter=...]
//   DAPPLO_BENCH_SIZES=10,20   limits the region sizes
//   DAPPLO_BENCH_STUCK_SIZES=20,30 and DAPPLO_BENCH_SEEDS=3 limit the noise boards
//   DAPPLO_BENCH_SEED_OFFSET=10 shifts their seeds and those of the region puzzles
//                              (boards no earlier run has seen)
//   DAPPLO_BENCH_LARGE_SIZES=200 limits the large boards

#include "bench/BenchPuzzles.h"
#include "bench/SatComparison.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/DapploEqSolver.h"
#include "family/model/NextMoveCommit.h"
#include "family/solver/NextMoveData.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench_puzzles::Puzzle;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct State {
    std::string name;
    const Puzzle* puzzle;
    std::vector<int> current;
    int selectedCell;
};

struct Loop {
    std::vector<std::vector<std::pair<int, int>>> moves; // cell, value
    std::vector<int> selected;                           // the selected cell before each request
    std::vector<double> seconds;                         // each request, timed once
    std::vector<long long> work;                         // each request's counted work
    bool solved = false;
};

// The work of the searches a request on this board runs: the first search,
// and the full-mode one when the first one's easiest step has category 5 or
// more.
long long countedWork(QVDapploModelBoard* board)
{
    engine::AutoreleasePool pool;
    DapploEqSolver* solver = DapploEqSolver::createDapploEqSolver();
    solver->setBoard(board);
    solver->collectEquations();
    bool found = solver->searchSteps(false);
    long long work = solver->getEquationsVisited();
    if (found && solver->getStepRecords().front().category >= 5) {
        solver->collectEquations();
        solver->searchSteps(true);
        work += solver->getEquationsVisited();
    }
    return work;
}

// The solve loop of `dapplo solve`, recording every move, the time of every
// request and, when asked, its work.
Loop runLoop(const Puzzle& puzzle, bool countWork)
{
    engine::AutoreleasePool pool;
    Loop loop;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(puzzle, {});
    int limit = puzzle.width * puzzle.height + 1;
    for (int request = 0; request < limit; ++request) {
        engine::AutoreleasePool inner;
        loop.selected.push_back(board->getCellIndex(board->getUserSelectedCell()));
        if (countWork)
            loop.work.push_back(countedWork(board));
        auto start = Clock::now();
        int category = board->getNextMoveHintCategory();
        loop.seconds.push_back(secondsSince(start));
        if (category < 0)
            break;
        engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();
        std::vector<std::pair<int, int>> cells;
        for (const auto& object : *move->getPaintsIndexes())
            cells.emplace_back(static_cast<engine::Integer*>(object.get())->getValue(), 1);
        for (const auto& object : *move->getCrossesIndexes())
            cells.emplace_back(static_cast<engine::Integer*>(object.get())->getValue(), 0);
        commitNextMove(*board, *move);
        loop.moves.push_back(std::move(cells));
    }
    loop.solved = board->getIsSolved();
    return loop;
}

// The whole solve from the empty board, as `dapplo solve` runs it.
double wholeSolveSeconds(const Puzzle& puzzle)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(puzzle, {});
    auto start = Clock::now();
    int limit = puzzle.width * puzzle.height + 1;
    for (int request = 0; request < limit; ++request) {
        engine::AutoreleasePool inner;
        if (board->getNextMoveHintCategory() < 0)
            break;
        engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();
        commitNextMove(*board, *move);
    }
    return secondsSince(start);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

State stateAfter(const std::string& name, const Puzzle& puzzle, const Loop& loop, std::size_t moves)
{
    State state{name, &puzzle, std::vector<int>(puzzle.solution.size(), -1), 0};
    for (std::size_t i = 0; i < moves && i < loop.moves.size(); ++i)
        for (auto [cell, value] : loop.moves[i])
            state.current[static_cast<std::size_t>(cell)] = value;
    if (moves < loop.selected.size())
        state.selectedCell = loop.selected[moves];
    return state;
}

std::size_t mostWork(const Loop& loop)
{
    std::size_t most = 0;
    for (std::size_t i = 1; i < loop.work.size(); ++i)
        if (loop.work[i] > loop.work[most])
            most = i;
    return most;
}

std::vector<int> sizesFrom(const char* variable, std::vector<int> sizes)
{
    if (const char* text = std::getenv(variable)) {
        sizes.clear();
        std::stringstream in(text);
        std::string item;
        while (std::getline(in, item, ','))
            if (int size = std::atoi(item.c_str()); size > 0)
                sizes.push_back(size);
    }
    return sizes;
}

// Deques: the benchmarks hold pointers to their entries.
std::deque<Puzzle>& puzzles()
{
    static std::deque<Puzzle> all;
    return all;
}

std::deque<State>& states()
{
    static std::deque<State> all;
    return all;
}

void hintBenchmark(benchmark::State& run, const State* state)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(*state->puzzle, state->current);
    board->setUserSelectedCell(board->getCellPosition(state->selectedCell));
    for (auto _ : run) {
        engine::AutoreleasePool inner;
        // Each iteration works the answer out: a repeated request on an
        // unchanged board would only repeat the last one.
        board->forgetLastHintAnswer();
        benchmark::DoNotOptimize(board->getNextMoveHintCategory());
    }
}

void registerState(const State& state)
{
    states().push_back(state);
    benchmark::RegisterBenchmark(state.name.c_str(), hintBenchmark, &states().back())
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.05)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Keeps the medians of the repetitions for the closing tables.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

std::string sizeName(int size) { return std::to_string(size) + "x" + std::to_string(size); }

struct WholeSolve {
    double assistant = 0;
    double sat = 0;
    bool solved = false;
    bool unique = false;
};

struct StuckBoards {
    std::vector<std::string> names; // the benchmarked state of each board
    double everyStateMax = 0;       // ms, every state of every board timed once
    std::string everyStateMaxBoard;
    // The same by clue ratio (percent).
    std::map<int, std::vector<std::string>> namesByPercent;
    std::map<int, double> everyStateMaxByPercent;
    int boards = 0;
    int solved = 0;
};

// A board of `size` a side for the requests that must not depend on the
// board's size: the first request on a board just opened, the same request
// asked again, and a request whose answer is a clue step near the selected
// cell, made after a move.
struct LargeBoard {
    std::string name;
    engine::RefPtr<QVDapploModelBoard> board;
    // A second board of the puzzle, moved on to the near clue step.
    engine::RefPtr<QVDapploModelBoard> movedBoard;
    double firstMs = 0;
    int firstCategory = -1;
    int nearDistance = -1;
};

std::deque<LargeBoard>& largeBoards()
{
    static std::deque<LargeBoard> all;
    return all;
}

// Every clue of a checkerboard picture but those of its border: all are 4
// or 5, and no clue decides its block on the empty board.
Puzzle checkerPuzzle(int size)
{
    Puzzle puzzle{size, size, std::vector<int>(static_cast<std::size_t>(size) * size, -1), {}};
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            puzzle.solution.push_back((r + c) % 2);
    for (int r = 1; r + 1 < size; ++r)
        for (int c = 1; c + 1 < size; ++c)
            puzzle.clues[static_cast<std::size_t>(r * size + c)] = (r + c) % 2 ? 5 : 4;
    return puzzle;
}

// The puzzle with only its clues 4 and 5 kept.
Puzzle onlyFoursAndFives(Puzzle puzzle)
{
    for (int& clue : puzzle.clues)
        if (clue != 4 && clue != 5)
            clue = -1;
    return puzzle;
}

void addLargeBoard(const std::string& name, const Puzzle& puzzle)
{
    LargeBoard large;
    large.name = name;
    large.board = bench_puzzles::makeBoard(puzzle, {});
    QVDapploModelBoard& board = *large.board;
    board.setUserSelectedCell(board.getCellPosition((puzzle.height / 2) * puzzle.width + puzzle.width / 2));
    auto start = Clock::now();
    {
        engine::AutoreleasePool inner;
        large.firstCategory = board.getNextMoveHintCategory();
    }
    large.firstMs = secondsSince(start) * 1000;
    largeBoards().push_back(large);
    LargeBoard* kept = &largeBoards().back();
    benchmark::RegisterBenchmark((name + "/repeated").c_str(), [kept](benchmark::State& run) {
        for (auto _ : run) {
            engine::AutoreleasePool inner;
            benchmark::DoNotOptimize(kept->board->getNextMoveHintCategory());
        }
    })->Unit(benchmark::kMicrosecond)->MinTime(0.05)->Repetitions(5)->ReportAggregatesOnly(true);
    if (large.firstCategory != 1)
        return;
    // Moves as the assistant gives them, until the next answer is a clue
    // step within 8 cells of the selected cell.
    kept->movedBoard = bench_puzzles::makeBoard(puzzle, {});
    QVDapploModelBoard& moved = *kept->movedBoard;
    moved.setUserSelectedCell(board.getUserSelectedCell());
    {
        engine::AutoreleasePool inner;
        moved.getNextMoveHintCategory();
    }
    for (int move = 0; move < 100; ++move) {
        engine::AutoreleasePool inner;
        engine::RefPtr<NextMoveData> hint = moved.getCurrentMoveHintData();
        if (!hint)
            return;
        commitNextMove(moved, *hint);
        if (moved.getNextMoveHintCategory() != 1)
            continue;
        NextMoveData* next = moved.getCurrentMoveHintData();
        if (next->clueIndex >= 0 && next->distance <= 8) {
            kept->nearDistance = next->distance;
            break;
        }
    }
    if (kept->nearDistance < 0)
        return;
    benchmark::RegisterBenchmark((name + "/near-step").c_str(), [kept](benchmark::State& run) {
        for (auto _ : run) {
            engine::AutoreleasePool inner;
            kept->movedBoard->forgetLastHintAnswer();
            benchmark::DoNotOptimize(kept->movedBoard->getNextMoveHintCategory());
        }
    })->Unit(benchmark::kMicrosecond)->MinTime(0.05)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    engine::AutoreleasePool pool;
    host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    std::vector<int> sizes = sizesFrom("DAPPLO_BENCH_SIZES", {10, 20, 30, 50, 100, 200});
    std::vector<int> stuckSizes = sizesFrom("DAPPLO_BENCH_STUCK_SIZES", {20, 30, 40, 50});
    int seeds = 10;
    if (const char* text = std::getenv("DAPPLO_BENCH_SEEDS"))
        seeds = std::max(1, std::atoi(text));
    int seedOffset = 0;
    if (const char* text = std::getenv("DAPPLO_BENCH_SEED_OFFSET"))
        seedOffset = std::max(0, std::atoi(text));

    std::map<int, WholeSolve> wholeSolves;
    for (int size : sizes) {
        puzzles().push_back(bench_puzzles::regionsPuzzle(
            size, size, 1000 + static_cast<std::uint64_t>(size) + static_cast<std::uint64_t>(seedOffset), 0.5));
        const Puzzle& puzzle = puzzles().back();
        Loop loop = runLoop(puzzle, true);
        std::size_t most = mostWork(loop);
        std::string prefix = "regions/" + sizeName(size) + "/";
        std::fprintf(stderr, "regions %s: %zu moves, %s, most work after %zu moves (%lld equations)\n",
                     sizeName(size).c_str(), loop.moves.size(), loop.solved ? "solved" : "stuck", most,
                     loop.work[most]);
        registerState(stateAfter(prefix + "empty", puzzle, loop, 0));
        registerState(stateAfter(prefix + "halfway", puzzle, loop, loop.moves.size() / 2));
        registerState(stateAfter(prefix + "most-work", puzzle, loop, most));
        if (size >= 30) {
            WholeSolve whole;
            std::vector<double> assistant;
            std::vector<double> sat;
            for (int run = 0; run < 5; ++run) {
                assistant.push_back(wholeSolveSeconds(puzzle));
                sat_comparison::Result result = sat_comparison::solveWithCadical(puzzle);
                sat.push_back(result.seconds);
                whole.solved = result.solved;
                whole.unique = result.unique;
            }
            whole.assistant = median(assistant) * 1000;
            whole.sat = median(sat) * 1000;
            wholeSolves[size] = whole;
        }
    }

    std::map<int, StuckBoards> stuck;
    for (int size : stuckSizes) {
        StuckBoards& boards = stuck[size];
        for (int percent : {60, 65, 70}) {
            for (int seed = 1 + seedOffset; seed <= seeds + seedOffset; ++seed) {
                puzzles().push_back(bench_puzzles::noisePuzzle(
                    size, size, 7000 + static_cast<std::uint64_t>(size) * 100 + static_cast<std::uint64_t>(seed),
                    percent / 100.0));
                const Puzzle& puzzle = puzzles().back();
                Loop loop = runLoop(puzzle, true);
                std::string board = "noise/" + sizeName(size) + "/" + std::to_string(percent) + "%/seed" +
                                    std::to_string(seed);
                ++boards.boards;
                boards.solved += loop.solved ? 1 : 0;
                for (double seconds : loop.seconds) {
                    if (seconds * 1000 > boards.everyStateMax) {
                        boards.everyStateMax = seconds * 1000;
                        boards.everyStateMaxBoard = board;
                    }
                    double& byPercent = boards.everyStateMaxByPercent[percent];
                    byPercent = std::max(byPercent, seconds * 1000);
                }
                State state = stateAfter(board, puzzle, loop, mostWork(loop));
                boards.names.push_back(state.name);
                boards.namesByPercent[percent].push_back(state.name);
                registerState(state);
            }
        }
    }

    for (int size : sizesFrom("DAPPLO_BENCH_LARGE_SIZES", {200, 1024})) {
        puzzles().push_back(bench_puzzles::regionsPuzzle(size, size, 9000 + static_cast<std::uint64_t>(size), 0.5));
        addLargeBoard("large/" + sizeName(size) + "/regions", puzzles().back());
        puzzles().push_back(onlyFoursAndFives(bench_puzzles::regionsPuzzle(size, size, 9500 + static_cast<std::uint64_t>(size), 1.0)));
        addLargeBoard("large/" + sizeName(size) + "/regions-4-5", puzzles().back());
        puzzles().push_back(checkerPuzzle(size));
        addLargeBoard("large/" + sizeName(size) + "/checker-4-5", puzzles().back());
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto medianOf = [&reporter](const std::string& name) {
        auto it = reporter.medians.find(name);
        return it == reporter.medians.end() ? -1.0 : it->second;
    };
    auto cell = [](double value) {
        char text[32];
        if (value < 0)
            std::snprintf(text, sizeof text, "%11s", "-");
        else
            std::snprintf(text, sizeof text, "%11.3f", value);
        return std::string(text);
    };

    std::printf("\nRegion puzzles, 50 %% of the clues: median time of one hint request, and the whole solve "
                "from empty, ms\n");
    std::printf("%-9s %11s %11s %11s %11s %11s %s\n", "size", "empty", "halfway", "most-work", "whole-solve",
                "cadical", "(cadical: encode, solve, uniqueness check)");
    for (int size : sizes) {
        std::string prefix = "regions/" + sizeName(size) + "/";
        auto whole = wholeSolves.find(size);
        std::printf("%-9s %s %s %s %s %s%s\n", sizeName(size).c_str(), cell(medianOf(prefix + "empty")).c_str(),
                    cell(medianOf(prefix + "halfway")).c_str(), cell(medianOf(prefix + "most-work")).c_str(),
                    cell(whole != wholeSolves.end() ? whole->second.assistant : -1).c_str(),
                    cell(whole != wholeSolves.end() ? whole->second.sat : -1).c_str(),
                    whole != wholeSolves.end() ? (whole->second.unique ? " unique" : " not unique") : "");
    }
    auto small = wholeSolves.find(50);
    auto large = wholeSolves.find(200);
    if (small != wholeSolves.end() && large != wholeSolves.end() && small->second.assistant > 0)
        std::printf("growth of the whole solve 50x50 to 200x200: %.1fx (16x the cells)\n",
                    large->second.assistant / small->second.assistant);

    std::printf("\nNoise puzzles (60/65/70 %% of the clues, %d seeds each): per board the state of most work, "
                "median ms; and every state of every board timed once\n",
                seeds);
    std::printf("%-9s %7s %7s %11s %11s  %-28s %11s  %s\n", "size", "boards", "solved", "median", "slowest",
                "slowest board", "every-state", "board");
    for (const auto& [size, boards] : stuck) {
        std::vector<double> medians;
        double slowest = -1;
        std::string slowestName;
        for (const std::string& name : boards.names) {
            double value = medianOf(name);
            if (value < 0)
                continue;
            medians.push_back(value);
            if (value > slowest) {
                slowest = value;
                slowestName = name;
            }
        }
        std::printf("%-9s %7d %7d %s %s  %-28s %s  %s\n", sizeName(size).c_str(), boards.boards, boards.solved,
                    cell(medians.empty() ? -1 : median(medians)).c_str(), cell(slowest).c_str(),
                    slowestName.c_str(), cell(boards.everyStateMax).c_str(), boards.everyStateMaxBoard.c_str());
    }
    std::printf("\nThe same by clue ratio: the slowest board's most-work state (median ms) and the slowest of "
                "every state timed once (ms)\n");
    std::printf("%-9s %11s %11s %11s %11s %11s %11s\n", "size", "60%", "65%", "70%", "every-60%", "every-65%",
                "every-70%");
    for (const auto& [size, boards] : stuck) {
        std::string line;
        for (int percent : {60, 65, 70}) {
            double slowest = -1;
            auto names = boards.namesByPercent.find(percent);
            if (names != boards.namesByPercent.end())
                for (const std::string& name : names->second)
                    slowest = std::max(slowest, medianOf(name));
            line += " " + cell(slowest);
        }
        for (int percent : {60, 65, 70}) {
            auto every = boards.everyStateMaxByPercent.find(percent);
            line += " " + cell(every == boards.everyStateMaxByPercent.end() ? -1 : every->second);
        }
        std::printf("%-9s%s\n", sizeName(size).c_str(), line.c_str());
    }
    std::printf("\nLarge boards, the selected cell in the middle: the first request on the board just opened "
                "(timed once), the same request again, and a clue step within 8 cells after moves; "
                "medians in microseconds\n");
    std::printf("%-26s %12s %9s %12s %12s %9s\n", "board", "first-ms", "category", "repeated-us", "near-step-us",
                "distance");
    for (const LargeBoard& large : largeBoards()) {
        double repeated = medianOf(large.name + "/repeated");
        double near = medianOf(large.name + "/near-step");
        std::printf("%-26s %12.3f %9d %12.3f %12.3f %9d\n", large.name.c_str(), large.firstMs, large.firstCategory,
                    repeated, near, large.nearDistance);
    }
    benchmark::Shutdown();
    return 0;
}
