// The time of one hint request (getNextMoveHintCategory) on generated
// puzzles, at three states of the assistant's own solve loop: the empty
// board, the board halfway through the loop, and the state whose search took
// longest during the loop. Noise puzzles (every cell painted independently,
// 65 % of the clues) give the stuck states where the full-mode search does
// the most work. Ends with a table of the medians and the growth of the
// empty and halfway states from 50x50 to 200x200.
//
//   bench_hints [--benchmark_filter=...]     DAPPLO_BENCH_SIZES=10,20 limits the sizes

#include "bench/BenchPuzzles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/solver/NextMoveData.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench_puzzles::Puzzle;

struct State {
    std::string kind;
    std::string name;
    int size;
    const Puzzle* puzzle;
    std::vector<int> current;
};

struct Loop {
    std::vector<std::vector<std::pair<int, int>>> moves; // cell, value
    std::vector<double> seconds;                         // search time of each state, the last one stuck or solved
};

// The solve loop of `dapplo solve`, recording every move and the time of
// every search.
Loop runLoop(const Puzzle& puzzle)
{
    engine::AutoreleasePool pool;
    Loop loop;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(puzzle, {});
    while (true) {
        engine::AutoreleasePool inner;
        auto start = std::chrono::steady_clock::now();
        int category = board->getNextMoveHintCategory();
        loop.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (category < 0)
            break;
        engine::RefPtr<NextMoveData> move = board->getCurrentMoveHintData();
        std::vector<std::pair<int, int>> cells;
        board->startHistoryGroup();
        for (const auto& object : *move->getPaintsIndexes()) {
            int k = static_cast<engine::Integer*>(object.get())->getValue();
            board->setCellCurrent(k, 1, false, nullptr);
            cells.emplace_back(k, 1);
        }
        for (const auto& object : *move->getCrossesIndexes()) {
            int k = static_cast<engine::Integer*>(object.get())->getValue();
            board->setCellCurrent(k, 0, false, nullptr);
            cells.emplace_back(k, 0);
        }
        board->endHistoryGroup();
        int anchor = move->anchorCell();
        if (anchor >= 0)
            board->setUserSelectedCell(board->getCellPosition(anchor));
        loop.moves.push_back(std::move(cells));
    }
    return loop;
}

std::vector<int> stateAfter(const Puzzle& puzzle, const Loop& loop, std::size_t moves)
{
    std::vector<int> current(puzzle.solution.size(), -1);
    for (std::size_t i = 0; i < moves && i < loop.moves.size(); ++i)
        for (auto [cell, value] : loop.moves[i])
            current[static_cast<std::size_t>(cell)] = value;
    return current;
}

std::vector<int> benchSizes()
{
    std::vector<int> sizes = {10, 20, 30, 50, 100, 200};
    if (const char* text = std::getenv("DAPPLO_BENCH_SIZES")) {
        sizes.clear();
        std::stringstream in(text);
        std::string item;
        while (std::getline(in, item, ','))
            if (int size = std::atoi(item.c_str()); size > 0)
                sizes.push_back(size);
    }
    return sizes;
}

std::vector<Puzzle>& puzzles()
{
    static std::vector<Puzzle> all;
    return all;
}

std::vector<State>& states()
{
    static std::vector<State> all;
    return all;
}

void addStates(const std::string& kind, int size, const Puzzle& puzzle, bool withEmptyAndHalfway)
{
    Loop loop = runLoop(puzzle);
    std::size_t hardest = 0;
    for (std::size_t i = 1; i < loop.seconds.size(); ++i)
        if (loop.seconds[i] > loop.seconds[hardest])
            hardest = i;
    std::fprintf(stderr, "%s %dx%d: %zu moves, %s, hardest state after %zu moves (%.2f ms once)\n", kind.c_str(),
                 size, size, loop.moves.size(),
                 stateAfter(puzzle, loop, loop.moves.size()) == puzzle.solution ? "solved" : "stuck", hardest,
                 loop.seconds[hardest] * 1000);
    if (withEmptyAndHalfway) {
        states().push_back({kind, "empty", size, &puzzle, {}});
        states().push_back({kind, "halfway", size, &puzzle, stateAfter(puzzle, loop, loop.moves.size() / 2)});
    }
    states().push_back({kind, "hardest", size, &puzzle, stateAfter(puzzle, loop, hardest)});
}

void hintBenchmark(benchmark::State& run, const State* state)
{
    engine::AutoreleasePool pool;
    QVDapploModelBoard* board = bench_puzzles::makeBoard(*state->puzzle, state->current);
    for (auto _ : run) {
        engine::AutoreleasePool inner;
        benchmark::DoNotOptimize(board->getNextMoveHintCategory());
    }
}

// Keeps the medians of the repetitions for the closing table.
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

} // namespace

int main(int argc, char** argv)
{
    engine::AutoreleasePool pool;
    host::setLogSink([](host::LogPriority, std::string_view, std::string_view) {});
    benchmark::Initialize(&argc, argv);
    std::vector<int> sizes = benchSizes();
    puzzles().reserve(sizes.size() * 2);
    for (int size : sizes) {
        puzzles().push_back(bench_puzzles::regionsPuzzle(size, size, 1000 + static_cast<std::uint64_t>(size), 0.5));
        addStates("regions", size, puzzles().back(), true);
        if (size <= 50) {
            puzzles().push_back(bench_puzzles::noisePuzzle(size, size, 2000 + static_cast<std::uint64_t>(size), 0.65));
            addStates("noise", size, puzzles().back(), false);
        }
    }
    for (const State& state : states()) {
        std::string name = state.kind + "/" + std::to_string(state.size) + "x" + std::to_string(state.size) + "/" +
                           state.name;
        benchmark::RegisterBenchmark(name.c_str(), hintBenchmark, &state)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nMedian time of one hint request, ms\n");
    std::printf("%-8s %-9s %10s %10s %10s\n", "puzzle", "size", "empty", "halfway", "hardest");
    for (const std::string kind : {"regions", "noise"}) {
        for (int size : sizes) {
            std::string prefix = kind + "/" + std::to_string(size) + "x" + std::to_string(size) + "/";
            auto cell = [&](const char* state) {
                auto it = reporter.medians.find(prefix + state);
                char text[32];
                if (it == reporter.medians.end())
                    std::snprintf(text, sizeof text, "%10s", "-");
                else
                    std::snprintf(text, sizeof text, "%10.3f", it->second);
                return std::string(text);
            };
            if (reporter.medians.count(prefix + "hardest") == 0)
                continue;
            std::printf("%-8s %-9s %s %s %s\n", kind.c_str(), (std::to_string(size) + "x" + std::to_string(size)).c_str(),
                        cell("empty").c_str(), cell("halfway").c_str(), cell("hardest").c_str());
        }
    }
    // Growth with the board from 50x50 to 200x200, against the 16 times
    // as many cells.
    for (const char* state : {"empty", "halfway"}) {
        auto small = reporter.medians.find(std::string("regions/50x50/") + state);
        auto large = reporter.medians.find(std::string("regions/200x200/") + state);
        if (small != reporter.medians.end() && large != reporter.medians.end() && small->second > 0)
            std::printf("growth regions 50x50 to 200x200, %s: %.1fx (16x the cells)\n", state,
                        large->second / small->second);
    }
    benchmark::Shutdown();
    return 0;
}
